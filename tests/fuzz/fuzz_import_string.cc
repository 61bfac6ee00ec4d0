// Any bytes given to the import of a progress line: the unwrapping must return, a refusal must
// say why, and a line it takes must carry a document that encodes back to a line it takes again
// with the same document. The first byte also picks a mutation of a good line (cut, flipped,
// joined), so the fuzzer starts near real exports.

#include <cstddef>
#include <cstdint>
#include <string>

#include "save/SaveDocument.h"
#include "save/SaveExport.h"

namespace {

void Check(const std::string& line) {
    const SaveExport::Decoded d = SaveExport::Decode(line);
    if (!d.ok) {
        if (d.error.empty()) __builtin_trap();
        return;
    }
    if (d.document.size() > SaveDocument::kMaxBytes) __builtin_trap();
    const SaveExport::Decoded again = SaveExport::Decode(SaveExport::Encode(d.document));
    if (!again.ok || again.document != d.document) __builtin_trap();
    // The document inside is checked as a cloud load checks it: that must return too.
    const SaveDocument::ReadResult read = SaveDocument::Read(d.document);
    if (!read.ok && read.error.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    Check(raw);
    if (size < 2) return 0;
    // A real export with the rest of the input worked into it.
    static const std::string good = SaveExport::Encode("{\n    \"SeedCount\": 3,\n    \"Gold\": 1500\n}");
    const std::string rest = raw.substr(2);
    const std::size_t at = static_cast<uint8_t>(data[1]) % good.size();
    switch (data[0] % 4) {
        case 0: Check(good.substr(0, at) + rest); break;                    // cut and followed by junk
        case 1: Check(good.substr(0, at) + rest + good.substr(at)); break;  // bytes inserted
        case 2: {
            std::string flipped = good;
            for (std::size_t i = 0; i < rest.size(); ++i) flipped[(at + i) % flipped.size()] ^= rest[i];
            Check(flipped);
            break;
        }
        default: Check(rest + good); break;
    }
    return 0;
}

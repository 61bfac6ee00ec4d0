// Any bytes given to the pair-list reader: it must return, and what it keeps must survive a
// write and a second read unchanged and without complaint.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "save/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const SaveCodec::PairListParse parsed = SaveCodec::ParsePairList(text);
    const SaveCodec::PairListParse again = SaveCodec::ParsePairList(SaveCodec::FormatPairList(parsed.entries));
    if (again.entries != parsed.entries || !again.issues.empty()) __builtin_trap();

    // A narrow range keeps exactly the in-range entries; where a key's first entry is out of range
    // a later, in-range repeat of that key may take its place.
    const SaveCodec::PairRange range{1, 13, 1, INT32_MAX};
    auto inRange = [&range](int key, int value) {
        return key >= range.keyMin && key <= range.keyMax && value >= range.valueMin && value <= range.valueMax;
    };
    const SaveCodec::PairListParse narrow = SaveCodec::ParsePairList(text, range);
    for (const auto& [key, value] : narrow.entries) {
        const auto it = parsed.entries.find(key);
        if (!inRange(key, value) || it == parsed.entries.end()) __builtin_trap();
        if (inRange(it->first, it->second) && it->second != value) __builtin_trap();
    }
    for (const auto& [key, value] : parsed.entries) {
        if (inRange(key, value) && narrow.entries.count(key) == 0) __builtin_trap();
    }
    return 0;
}

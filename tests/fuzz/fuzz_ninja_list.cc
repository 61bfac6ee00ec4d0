// Any bytes given to the ninja-list reader: it must return, keep only positive ids and levels and
// finite positions, and what it keeps must read back the same after one write (a second write of
// seven-digit coordinates gives the same text).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "save/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const SaveCodec::NinjaListParse parsed = SaveCodec::ParseNinjaList(text);
    for (const auto& [id, ninja] : parsed.ninjas) {
        if (id <= 0 || ninja.lv <= 0 || !std::isfinite(ninja.x) || !std::isfinite(ninja.y)) __builtin_trap();
    }

    const std::string written = SaveCodec::FormatNinjaList(parsed.ninjas);
    const SaveCodec::NinjaListParse again = SaveCodec::ParseNinjaList(written);
    if (again.ninjas.size() != parsed.ninjas.size() || !again.issues.empty()) __builtin_trap();
    for (const auto& [id, ninja] : parsed.ninjas) {
        const auto it = again.ninjas.find(id);
        if (it == again.ninjas.end() || it->second.lv != ninja.lv) __builtin_trap();
    }
    if (SaveCodec::FormatNinjaList(again.ninjas) != written) __builtin_trap();
    return 0;
}

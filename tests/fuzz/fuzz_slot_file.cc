// Any bytes as a cloud slot file of the desktop game service: the reader returns, a slot it takes
// has a plain name, times that are not negative and a description within its limit, and every
// text it keeps is whole UTF-8 (the selection screen and the state document take them as they are).
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "services/DesktopGameService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    gpgs::SavedGameMetadata meta;
    std::string saved;
    std::string error;
    if (!gpgs::DesktopGameService::ParseSlotFile(text, meta, saved, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!gpgs::DesktopGameService::IsPlainName(meta.Filename) || meta.Description.size() > 200 ||
        meta.TotalTimePlayedSeconds < 0 || meta.LastModifiedTimestamp < 0)
        __builtin_trap();
    const nlohmann::json shown = {{"name", meta.Filename}, {"description", meta.Description}, {"data", saved}};
    try {
        (void)shown.dump();
    } catch (const nlohmann::json::exception&) {
        __builtin_trap();  // a text cut inside a character
    }
    return 0;
}

// Any bytes as a slot file of the cloud folder: the reader returns, a file it takes has a plain
// slot name, times of 0 or more and a short description, and writes back (as a commit writes it)
// to a file it takes again with the same content; a file it leaves out says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "services/DesktopGameService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    gpgs::SavedGameMetadata meta;
    std::string body, why;
    if (!gpgs::DesktopGameService::ParseSlotText(text, meta, body, why)) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    if (!gpgs::DesktopGameService::IsPlainName(meta.Filename) || meta.TotalTimePlayedSeconds < 0 ||
        meta.LastModifiedTimestamp < 0 || meta.Description.size() > gpgs::kMaxDescriptionBytes)
        __builtin_trap();
    std::string written;
    try {
        written = nlohmann::json{{"name", meta.Filename},
                                 {"description", meta.Description},
                                 {"playedTime", meta.TotalTimePlayedSeconds},
                                 {"modified", meta.LastModifiedTimestamp},
                                 {"data", body}}
                      .dump(2);
    } catch (const nlohmann::json::exception&) {
        __builtin_trap();  // a text cut inside a character
    }
    gpgs::SavedGameMetadata again;
    std::string againBody;
    if (!gpgs::DesktopGameService::ParseSlotText(written, again, againBody, why)) __builtin_trap();
    if (again.Filename != meta.Filename || again.Description != meta.Description ||
        again.TotalTimePlayedSeconds != meta.TotalTimePlayedSeconds ||
        again.LastModifiedTimestamp != meta.LastModifiedTimestamp || againBody != body)
        __builtin_trap();
    return 0;
}

// Any bytes as a banner configuration, a banner address or a picture header: the readers must
// return, and every stored name they give must be a plain name of the banner folder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "startup/BannerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = banner::SplitConfigLines(text);
    (void)banner::BannersOn(lines);
    for (const std::string& line : lines) {
        if (line.find('\r') != std::string::npos) __builtin_trap();
        const std::string name = banner::SafeFileName(line);
        for (const char c : name)
            if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) __builtin_trap();
        if (name == "." || name == ".." || name.size() > 128) __builtin_trap();
        (void)banner::ParseInteger(line);
        const std::string store = banner::StorePageUrl("https://s.test/d?id={id}", line);
        if (store.find_first_of(" \"<>\\") != std::string::npos) __builtin_trap();
    }
    if (const auto picture = banner::ReadPictureSize(std::span(data, size)))
        if (picture->width <= 0 || picture->height <= 0) __builtin_trap();
    (void)banner::ReadApiLevel(text);
    return 0;
}

// Script lines of the headless runner: any bytes parse or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ScriptParse p = app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!p.ok() && p.errorLine <= 0) __builtin_trap();
    return 0;
}

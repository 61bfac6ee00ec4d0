// Any bytes as a label's text: the colour markup reader returns, and the runs it gives hold the
// text that shows, in order, never more than was written.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/TextRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t shown = 0;
    for (const engine::TextRun& run : engine::ParseRichText(text)) shown += run.text.size();
    if (shown > size) __builtin_trap();
    return 0;
}

// Any bytes given to the save document reader: it must return; a document it takes must write
// back to one it takes again with the same content, and a rejection must say why.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "save/SaveDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SaveDocument::Checks checks{[](int level) { return level >= 1 && level <= 40; },
                                      [](int level) { return level >= 1 && level <= 30; }, 30};
    const SaveDocument::ReadResult read = SaveDocument::Read(text, checks);
    if (!read.ok) {
        if (read.error.empty()) __builtin_trap();
        return 0;
    }
    const SaveDocument::ReadResult again = SaveDocument::Read(SaveDocument::Write(read.info), checks);
    if (!again.ok) __builtin_trap();
    const auto& a = read.info;
    const auto& b = again.info;
    if (a.SeedCount != b.SeedCount || a.Gold != b.Gold || a.Diamond != b.Diamond || a.Enemy != b.Enemy ||
        a.Upgrade != b.Upgrade || a.AchieveData != b.AchieveData || a.AchieveRecord != b.AchieveRecord ||
        a.tutorialStep != b.tutorialStep || a.Ninja.size() != b.Ninja.size())
        __builtin_trap();
    for (const auto& [id, n] : a.Ninja) {
        const auto it = b.Ninja.find(id);
        if (it == b.Ninja.end() || it->second.lv != n.lv) __builtin_trap();
    }
    if (a.SeedCount < 0 || a.Gold < 0 || a.Diamond < 0) __builtin_trap();
    return 0;
}

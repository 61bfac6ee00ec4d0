/*
 * Current asks the bound resolver anew on each call; unbound, it returns null.
 */
#include "skills/SkillField.h"

namespace {
SkillField* (*g_resolver)() = nullptr;
}

SkillField* SkillField::Current() { return g_resolver ? g_resolver() : nullptr; }

void SkillField::Bind(SkillField* (*resolver)()) { g_resolver = resolver; }

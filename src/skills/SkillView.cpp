/*
 * Asks the bound resolver for the view on each call, without caching.
 */
#include "skills/SkillView.h"

namespace {
SkillView* (*g_resolver)() = nullptr;
}

SkillView* SkillView::Current() { return g_resolver ? g_resolver() : nullptr; }

void SkillView::Bind(SkillView* (*resolver)()) { g_resolver = resolver; }

/*
 * Holds one resolver function, asked again on each Current call; Bind replaces it.
 */
#include "battle/FieldView.h"

namespace {
FieldView* (*g_resolver)() = nullptr;
}

FieldView* FieldView::Current() { return g_resolver ? g_resolver() : nullptr; }

void FieldView::Bind(FieldView* (*resolver)()) { g_resolver = resolver; }

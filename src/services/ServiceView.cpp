/*
 * Forwards each lookup to one of two functions that Bind sets together; while a function is null,
 * its lookup returns null.
 */
#include "services/ServiceView.h"

namespace {
ServiceView* (*g_current)() = nullptr;
ServiceView* (*g_ifPresent)() = nullptr;
}  // namespace

ServiceView* ServiceView::Current() { return g_current ? g_current() : nullptr; }

ServiceView* ServiceView::IfPresent() { return g_ifPresent ? g_ifPresent() : nullptr; }

void ServiceView::Bind(ServiceView* (*current)(), ServiceView* (*ifPresent)()) {
    g_current = current;
    g_ifPresent = ifPresent;
}

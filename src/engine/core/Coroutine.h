// The C++20 coroutine names in namespace std, from <coroutine> or, in a standard library that has
// only the older Coroutines TS header (the browser build's), from <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

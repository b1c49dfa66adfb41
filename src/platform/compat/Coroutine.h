#pragma once
// The coroutine library under one name. The C++20 header is <coroutine>; the
// libc++ of the browser build (emscripten's) still has only the Coroutines
// TS's <experimental/coroutine>, whose types its clang accepts in their place.
// Code names them compat::coroutine_handle and so on.

#if __has_include(<coroutine>)
#include <coroutine>
namespace compat {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace compat
#else
#include <experimental/coroutine>
namespace compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace compat
#endif

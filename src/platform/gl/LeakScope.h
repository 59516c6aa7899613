#pragma once

// Under LeakSanitizer, what the GL driver allocates inside a scope is not reported: Mesa keeps
// (and JIT-compiles into) memory it never frees, which would drown the game's own leaks.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace platform::gl {
struct LeakScope {
    LeakScope() { __lsan_disable(); }
    ~LeakScope() { __lsan_enable(); }
    LeakScope(const LeakScope&) = delete;
    LeakScope& operator=(const LeakScope&) = delete;
};
}  // namespace platform::gl
#else
namespace platform::gl {
struct LeakScope {
    LeakScope() {}  // user-provided: a scope object, not an unused variable
    ~LeakScope() {}
    LeakScope(const LeakScope&) = delete;
    LeakScope& operator=(const LeakScope&) = delete;
};
}  // namespace platform::gl
#endif

/*
 * Where leak checking is compiled in, LeakSanitizer ignores what the current thread allocates
 * during the object's lifetime; elsewhere it does nothing.
 */
#include <platform/testing/Sanitizers.h>

#if MIRELUNE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::testing {

#if MIRELUNE_LEAK_CHECKED
LeaksIgnored::LeaksIgnored() { __lsan_disable(); }
LeaksIgnored::~LeaksIgnored() { __lsan_enable(); }
#else
LeaksIgnored::LeaksIgnored() = default;
LeaksIgnored::~LeaksIgnored() = default;
#endif

}  // namespace platform::testing

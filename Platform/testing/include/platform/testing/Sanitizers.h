#pragma once

// MIRELUNE_UNDER_SANITIZER is defined when this code is built with AddressSanitizer or
// ThreadSanitizer (GCC names them one way, clang the other). Tests that preload a library in front
// of the process (umockdev) cannot run then; they skip, and scripts/test runs them unsanitized.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MIRELUNE_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MIRELUNE_UNDER_SANITIZER 1
#endif
#endif

// MIRELUNE_LEAK_CHECKED is defined under AddressSanitizer, whose leak checker looks at what is
// still allocated when the process ends.
#if defined(__SANITIZE_ADDRESS__)
#define MIRELUNE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRELUNE_LEAK_CHECKED 1
#endif
#endif

namespace platform::testing {

// For the scope, the leak checker counts nothing the calling thread allocates: for what is kept
// until the process ends on purpose, or by design can never be freed. Does nothing elsewhere.
class LeaksIgnored {
public:
    LeaksIgnored();
    ~LeaksIgnored();
    LeaksIgnored(const LeaksIgnored&) = delete;
    LeaksIgnored& operator=(const LeaksIgnored&) = delete;
};

}  // namespace platform::testing

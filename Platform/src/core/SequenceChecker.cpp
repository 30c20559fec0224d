/*
 * Aborts the process when something is used off its owning thread; after detach(), the next
 * check() claims ownership for its caller.
 */
#include <platform/SequenceChecker.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

SequenceChecker::SequenceChecker() : owner_(std::this_thread::get_id()) {}

void SequenceChecker::check(const char* what) const {
    const auto current = std::this_thread::get_id();
    std::thread::id expected{};
    // A failed exchange puts the actual owner into expected, so the second test compares against
    // that.
    if (owner_.compare_exchange_strong(expected, current) || expected == current) return;
    std::fprintf(stderr, "Mirelune: %s was used on a thread other than the one it belongs to.\n", what);
    std::abort();
}

void SequenceChecker::detach() { owner_.store(std::thread::id{}); }

}  // namespace platform

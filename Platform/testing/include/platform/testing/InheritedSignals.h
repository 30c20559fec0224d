#pragma once

#include <platform/ChildSignals.h>

#include <pthread.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace platform::testing {

// This process as nohup and a careless parent leave it, for the scope: the signals a child must
// start with at their default action ignored, and blocked on the calling thread.
class ScopedIgnoredChildSignals {
public:
    ScopedIgnoredChildSignals() {
        for (std::size_t index = 0; index < childDefaultSignals.size(); ++index)
            ::sigaction(childDefaultSignals[index], &ignore_, &before_[index]);
        const sigset_t signals = childDefaultSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &signals, &mask_);
    }
    ~ScopedIgnoredChildSignals() {
        ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        for (std::size_t index = 0; index < childDefaultSignals.size(); ++index)
            ::sigaction(childDefaultSignals[index], &before_[index], nullptr);
    }
    ScopedIgnoredChildSignals(const ScopedIgnoredChildSignals&) = delete;
    ScopedIgnoredChildSignals& operator=(const ScopedIgnoredChildSignals&) = delete;

private:
    struct sigaction ignore_ = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        return action;
    }();
    struct sigaction before_[childDefaultSignals.size()] = {};
    sigset_t mask_{};
};

// The command a child runs to show how it started: its /proc status lines of blocked and ignored signals.
inline constexpr const char* signalStatusCommand = "grep -E '^Sig(Blk|Ign):' /proc/self/status";

// Whether that output shows nothing blocked and none of the signals that must start at their
// default action ignored.
inline bool startedWithDefaultSignals(const std::string& output) {
    std::istringstream lines(output);
    std::uint64_t blocked = ~0ull, ignored = ~0ull;
    for (std::string field, hex; lines >> field >> hex;) {
        const std::uint64_t mask = std::stoull(hex, nullptr, 16);
        if (field == "SigBlk:") blocked = mask;
        if (field == "SigIgn:") ignored = mask;
    }
    std::uint64_t mustBeDefault = 0;
    for (const int signal : childDefaultSignals) mustBeDefault |= 1ull << (signal - 1);
    return blocked == 0 && (ignored & mustBeDefault) == 0;
}

}  // namespace platform::testing

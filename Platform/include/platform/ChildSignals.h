#pragma once

#include <array>
#include <csignal>

namespace platform {

// The signals a spawned program starts with at their default action, whatever this process set
// for itself (SIGPIPE ignored for its sockets, SIGHUP ignored when started under nohup), as a
// terminal starts its shell: a child that inherited an ignored hang-up would outlive its window.
inline constexpr std::array childDefaultSignals{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

inline sigset_t childDefaultSignalSet() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : childDefaultSignals) sigaddset(&signals, signal);
    return signals;
}

// In a forked child just before exec (async-signal-safe): those signals at their default
// action, and nothing blocked.
inline void resetSignalsForExec() {
    for (const int signal : childDefaultSignals) ::signal(signal, SIG_DFL);
    sigset_t empty;
    sigemptyset(&empty);
    ::sigprocmask(SIG_SETMASK, &empty, nullptr);
}

}  // namespace platform

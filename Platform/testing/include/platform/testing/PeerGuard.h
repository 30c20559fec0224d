#pragma once

#include <functional>

#include <sys/types.h>

class QProcess;

namespace platform::testing {

// The servers a test starts (X servers, compositors, buses, sound servers, keyrings) must not
// outlive the test process, however it ends: a crash, a signal, an assertion, a runner's kill.
// Each guarded peer runs in a process group of its own, and a guardian process, started once per
// test process in a session of its own, holds the read end of a pipe from it: when the test
// process ends, the pipe closes and the guardian ends every group still registered.

// Makes `process` a guarded peer; call before start(). Its group is released when it finishes.
// `inChild` runs in the child before the program starts (it must be async-signal-safe).
void guardPeer(QProcess& process, std::function<void()> inChild = {});

// For a peer spawned without QProcess in a group of its own (its pid is its group): registers it
// with the guardian, and releases it once the peer has been ended and waited for.
void adoptPeerGroup(pid_t group);
void releasePeerGroup(pid_t group);

}  // namespace platform::testing

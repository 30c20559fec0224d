#pragma once

#include <filesystem>
#include <string_view>

class QProcess;

namespace platform::testing {

// Where a peer that a test or a benchmark starts (an X server, a window manager, a bus, a mock)
// writes: a file of its own, <build>/peer-logs/<executable>-<pid>/<peer>-<n>.log, never the
// standard output or error of the test or benchmark, which carry its report (a benchmark's JSON).
// The folder goes when the process ends with no failed test, and stays, named on standard error,
// when a test failed or the process did not end normally. Thread-safe.
std::filesystem::path peerLogFile(std::string_view peer);

// Sends what `process` writes on either channel into such a file.
void logPeerOutput(QProcess& process, std::string_view peer);
// Sends what `process` writes on standard error into such a file, leaving its standard output to
// be read.
void logPeerErrors(QProcess& process, std::string_view peer);

}  // namespace platform::testing

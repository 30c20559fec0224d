#pragma once

#include <platform/testing/Testing.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QProcess;

namespace platform::testing {

// A private PulseAudio daemon with one pipe source "pipe" (48 kHz stereo signed 16-bit, fed
// through fifo()), which is therefore the default source. Make it inside a ScopedHome; it points
// PULSE_SERVER at its own socket for its lifetime. Throws std::runtime_error when the daemon
// cannot start.
class PrivatePulseAudio {
public:
    PrivatePulseAudio();
    ~PrivatePulseAudio();
    PrivatePulseAudio(const PrivatePulseAudio&) = delete;
    PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path fifo() const { return folder_ / "fifo"; }
    // Runs pactl against the daemon; its output and exit status.
    CommandResult pactl(const std::string& arguments) const;

private:
    TemporaryDirectory folder_;
    std::unique_ptr<QProcess> daemon_;
    std::optional<ScopedEnvironment> server_;
};

}  // namespace platform::testing

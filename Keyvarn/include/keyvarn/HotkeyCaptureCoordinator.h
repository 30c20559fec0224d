#pragma once

#include <mutex>

namespace keyvarn {

// Knows whether any shortcut recorder of the process is recording, so global shortcut handling
// can ignore the keys typed into a recorder. One shared instance, created on first use and kept
// for the life of the process. `isCapturing` may be read from any thread.
class HotkeyCaptureCoordinator {
public:
    static HotkeyCaptureCoordinator& shared();

    bool isCapturing() const;

    // Called by a recorder when it starts recording, and when it stops, is taken down or is
    // destroyed while recording. Ending never takes the count below zero.
    void beginRecording();
    void endRecording();

    HotkeyCaptureCoordinator(const HotkeyCaptureCoordinator&) = delete;
    HotkeyCaptureCoordinator& operator=(const HotkeyCaptureCoordinator&) = delete;

private:
    HotkeyCaptureCoordinator() = default;

    mutable std::mutex lock_;
    int activeRecorders_ = 0;
};

}  // namespace keyvarn

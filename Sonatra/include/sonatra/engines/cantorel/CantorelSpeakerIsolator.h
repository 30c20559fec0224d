#pragma once

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/engines/packages/EnginePackages.h>

#include <QCoro/QCoroTask>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class SerialQueue;
}

namespace sonatra {

// Cuts audio into speech segments and tells whether each finished one was spoken by the
// reference speaker: the first speaker whose segment ends after creation or reset(). The
// voice-activity and embedding work runs on a serial queue of its own, one block at a time.
class CantorelSpeakerIsolator {
public:
    struct Segment {
        bool accepted = false;
        std::vector<float> samples;  // 16 kHz mono
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    // Loads the voice-activity model, then the speaker-embedding model. Throws
    // LocalEnginePackageError::runtimeUnavailable without the package, or the package's error.
    static QCoro::Task<std::shared_ptr<CantorelSpeakerIsolator>> make(float matchThreshold, EnginePackages packages = EnginePackages::process());
    ~CantorelSpeakerIsolator();

    // The segment that ended within the block, if one did.
    QCoro::Task<std::optional<Segment>> process(PCMFrame frame);
    QCoro::Task<void> reset();
    bool hasReferenceSpeaker() const { return hasReference_; }
    // Releases both models; the processing state stays.
    QCoro::Task<void> unload();

    struct State;
    CantorelSpeakerIsolator(std::shared_ptr<State> state);

private:
    const std::shared_ptr<State> state_;
    std::unique_ptr<platform::SerialQueue> queue_;
    std::atomic<bool> hasReference_ = false;
};

}  // namespace sonatra

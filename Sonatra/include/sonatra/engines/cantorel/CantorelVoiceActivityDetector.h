#pragma once

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/engines/cantorel/VADFrameDecision.h>
#include <sonatra/engines/packages/EnginePackages.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace platform {
class SerialQueue;
}

namespace sonatra {

// Whether a block of audio holds speech and whether speech started or ended within it. The
// detection runs on a serial queue of its own, one block at a time.
class CantorelVoiceActivityDetector {
public:
    // Throws LocalEnginePackageError::runtimeUnavailable without the package, or the package's error.
    static QCoro::Task<std::shared_ptr<CantorelVoiceActivityDetector>> make(EnginePackages packages = EnginePackages::process());
    ~CantorelVoiceActivityDetector();

    // Speech at the end of this block only.
    QCoro::Task<VADFrameDecision> process(PCMFrame frame);
    // Speech carried over blocks without events until an end arrives.
    QCoro::Task<VADFrameDecision> processTracked(PCMFrame frame);
    QCoro::Task<void> reset();
    QCoro::Task<void> unload();

    struct State;
    CantorelVoiceActivityDetector(std::shared_ptr<State> state);

private:
    QCoro::Task<VADFrameDecision> detect(PCMFrame frame, bool tracked);

    const std::shared_ptr<State> state_;
    std::unique_ptr<platform::SerialQueue> queue_;
};

}  // namespace sonatra

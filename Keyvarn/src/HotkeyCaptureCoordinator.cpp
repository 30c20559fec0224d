#include <keyvarn/HotkeyCaptureCoordinator.h>

namespace keyvarn {

HotkeyCaptureCoordinator& HotkeyCaptureCoordinator::shared() {
    // Never destroyed: event taps may still ask during process exit.
    static auto* instance = new HotkeyCaptureCoordinator();
    return *instance;
}

bool HotkeyCaptureCoordinator::isCapturing() const {
    std::lock_guard guard(lock_);
    return activeRecorders_ > 0;
}

void HotkeyCaptureCoordinator::beginRecording() {
    std::lock_guard guard(lock_);
    ++activeRecorders_;
}

void HotkeyCaptureCoordinator::endRecording() {
    std::lock_guard guard(lock_);
    if (activeRecorders_ > 0) --activeRecorders_;
}

}  // namespace keyvarn

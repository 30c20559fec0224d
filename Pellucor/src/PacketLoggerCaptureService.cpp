#include <pellucor/PacketLoggerCaptureService.h>

#include "PacketLoggerCaptureEngine.h"

namespace pellucor {

PacketLoggerCaptureService::PacketLoggerCaptureService(PacketLoggerSystem system) : queue_("com.mirelune.PacketLoggerCapture") {
    // The engine owns the tool's QProcess, which must be made and ended on the queue's thread.
    queue_.post([this, system = std::move(system)]() mutable { engine_ = std::make_shared<Engine>(*this, std::move(system)); });
    queue_.drain();
}

PacketLoggerCaptureService::~PacketLoggerCaptureService() {
    queue_.post([engine = std::move(engine_)]() mutable { engine.reset(); });
}

template <class Step>
void PacketLoggerCaptureService::post(Step step) {
    queue_.post([weak = std::weak_ptr<Engine>(engine_), step = std::move(step)] {
        if (auto engine = weak.lock()) step(*engine);
    });
}

void PacketLoggerCaptureService::startCapture(std::optional<std::string> remoteAddress, std::optional<std::string> packetLoggerPath) {
    post([remoteAddress = std::move(remoteAddress), packetLoggerPath = std::move(packetLoggerPath)](Engine& engine) {
        engine.startCaptureOnQueue(remoteAddress, packetLoggerPath);
    });
}

void PacketLoggerCaptureService::stopCapture() {
    post([](Engine& engine) { engine.stopCaptureOnQueue(); });
}

void PacketLoggerCaptureService::drain() { queue_.drain(); }

}  // namespace pellucor

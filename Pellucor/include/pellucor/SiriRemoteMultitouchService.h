#pragma once

#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <platform/Accessibility.h>
#include <platform/MultitouchSource.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace pellucor {

// Picks the remote's touch surfaces out of the system's touch surfaces and turns their contact
// frames into touch points. start() and stop() run on the owner's thread; frames, and so
// onTouchesChanged, come on the source's thread.
class SiriRemoteMultitouchService {
public:
    using LogSink = std::function<void(std::string_view line)>;

    std::function<void(const std::vector<keelbase::SiriRemoteTouchPoint>&)> onTouchesChanged;

    // Defaults: the evdev touch surfaces, X11 accessibility and the standard-output log.
    SiriRemoteMultitouchService();
    SiriRemoteMultitouchService(std::shared_ptr<platform::MultitouchSource> source,
                                std::shared_ptr<platform::Accessibility> accessibility, LogSink log);
    ~SiriRemoteMultitouchService();
    SiriRemoteMultitouchService(const SiriRemoteMultitouchService&) = delete;
    SiriRemoteMultitouchService& operator=(const SiriRemoteMultitouchService&) = delete;

    void start();
    void stop();
    bool isListening() const { return isListening_; }

    // One contact frame, as the source delivers it.
    void handleFrame(std::span<const platform::MultitouchContact> contacts);

private:
    struct Position {
        float x;
        float y;
    };

    bool accepts(platform::MultitouchDevice device);
    void registerOnce(platform::MultitouchDevice device);
    void unregisterAll();
    void log(const char* format, auto... arguments);

    const std::shared_ptr<platform::MultitouchSource> source_;
    const std::shared_ptr<platform::Accessibility> accessibility_;
    const LogSink log_;
    std::vector<platform::MultitouchDevice> devices_;
    std::set<platform::MultitouchDevice> registered_;
    bool isListening_ = false;
    bool reportedUnreadableDevices_ = false;
    std::map<std::int32_t, Position> lastPositions_;  // the frame handler's own
};

}  // namespace pellucor

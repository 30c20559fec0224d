#include <platform/AudioHardware.h>

#include "linux/PulseConnection.h"

#include <base/Error.h>

namespace platform {
namespace {

class PulseAudioHardware final : public AudioHardware {
public:
    PulseAudioHardware() : connection_("com.mirelune.AudioHardware") {}
    ~PulseAudioHardware() override { observeInputDevices(nullptr); }

    bool observeInputDevices(std::function<void()> handler) override {
        pulse::Connection::Lock lock(connection_);
        handler_ = std::move(handler);
        if (!handler_) return true;
        try {
            pa_context* context = connection_.context();
            pa_context_set_subscribe_callback(context, &changed, this);
            const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
            pa_operation* subscription = pa_context_subscribe(context, mask, &subscribed, this);
            if (!subscription) throw base::Error("PulseAudio", pa_context_errno(context), pulse::errorText(context));
            connection_.wait(subscription);
            if (subscribed_) return true;
        } catch (const base::Error&) {
        }
        handler_ = nullptr;
        return false;
    }

private:
    static void subscribed(pa_context*, int success, void* data) {
        auto* hardware = static_cast<PulseAudioHardware*>(data);
        hardware->subscribed_ = success != 0;
        hardware->connection_.signal();
    }

    static void changed(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* data) {
        auto* hardware = static_cast<PulseAudioHardware*>(data);
        if (hardware->handler_) hardware->handler_();
    }

    pulse::Connection connection_;
    std::function<void()> handler_;
    bool subscribed_ = false;
};

}  // namespace

std::unique_ptr<AudioHardware> AudioHardware::makeDefault() { return std::make_unique<PulseAudioHardware>(); }

}  // namespace platform

#include <platform/AudioHardware.h>

#include "linux/audio/PulseConnection.h"

#include <base/Error.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr std::chrono::milliseconds serverAnswerLimit{250};
// Device ids follow the system object (1), so that sink 0 is not taken for it.
constexpr std::uint32_t firstSinkDevice = AudioHardware::systemObject + 1;

struct SinkState {
    std::uint32_t index = 0;
    bool mute = false;
    pa_cvolume volume{};
    pa_channel_map channels{};
};

// A request to the server and its answer, filled by the callbacks on the loop's thread.
template <class Answer>
struct Request {
    pulse::Connection* connection;
    std::optional<Answer> answer;
    bool succeeded = false;
};

float volumeFraction(pa_volume_t volume) { return float(double(volume) / PA_VOLUME_NORM); }
pa_volume_t paVolume(float fraction) {
    return pa_volume_t(std::clamp(std::lround(double(fraction) * PA_VOLUME_NORM), 0L, long(PA_VOLUME_MAX)));
}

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

    bool hasProperty(std::uint32_t object, const AudioPropertyAddress& address) override {
        pulse::Connection::Lock lock(connection_);
        if (object == systemObject) return isDefaultOutput(address);
        auto sink = sinkState(object);
        return sink && channelIndex(*sink, address).has_value();
    }

    std::optional<std::uint32_t> property(std::uint32_t object, const AudioPropertyAddress& address) override {
        pulse::Connection::Lock lock(connection_);
        if (object == systemObject) {
            if (!isDefaultOutput(address)) return std::nullopt;
            return defaultSinkDevice();
        }
        auto sink = sinkState(object);
        if (!sink) return std::nullopt;
        const auto channel = channelIndex(*sink, address);
        if (!channel) return std::nullopt;
        if (address.selector == mute) return sink->mute ? 1u : 0u;
        const pa_volume_t volume = *channel < 0 ? pa_cvolume_max(&sink->volume) : sink->volume.values[*channel];
        return std::bit_cast<std::uint32_t>(volumeFraction(volume));
    }

    bool setProperty(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t value) override {
        pulse::Connection::Lock lock(connection_);
        if (object == systemObject) return false;
        auto sink = sinkState(object);
        if (!sink) return false;
        const auto channel = channelIndex(*sink, address);
        if (!channel) return false;
        try {
            pa_context* context = connection_.context();
            Request<bool> request{&connection_};
            pa_operation* operation = nullptr;
            if (address.selector == mute) {
                operation = pa_context_set_sink_mute_by_index(context, sink->index, value != 0, &succeeded, &request);
            } else {
                pa_cvolume volume = sink->volume;
                const pa_volume_t wanted = paVolume(std::bit_cast<float>(value));
                // The highest channel becomes the value and the others keep their balance to it.
                if (*channel < 0) pa_cvolume_scale(&volume, wanted);
                else volume.values[*channel] = wanted;
                operation = pa_context_set_sink_volume_by_index(context, sink->index, &volume, &succeeded, &request);
            }
            return connection_.waitFor(operation, serverAnswerLimit) && request.succeeded;
        } catch (const base::Error&) {
            return false;
        }
    }

private:
    static bool isDefaultOutput(const AudioPropertyAddress& address) {
        return address.selector == defaultOutputDevice && address.scope == globalScope && address.element == 0;
    }

    // Which volume the address names: -1 for the highest channel, else a channel; none when the
    // sink has no such property.
    static std::optional<int> channelIndex(const SinkState& sink, const AudioPropertyAddress& address) {
        if (address.scope != outputScope) return std::nullopt;
        if ((address.selector == mute || address.selector == virtualMainVolume) && address.element == 0) return -1;
        if (address.selector == volumeScalar && address.element >= 1 && address.element <= sink.volume.channels)
            return int(address.element) - 1;
        return std::nullopt;
    }

    static void succeeded(pa_context*, int success, void* data) {
        auto* request = static_cast<Request<bool>*>(data);
        request->succeeded = success != 0;
        request->connection->signal();
    }

    // The default sink as a device id, 0 when there is none. Under the lock.
    std::optional<std::uint32_t> defaultSinkDevice() {
        try {
            pa_context* context = connection_.context();
            Request<std::string> server{&connection_};
            auto* serverInfo = pa_context_get_server_info(
                context,
                [](pa_context*, const pa_server_info* info, void* data) {
                    auto* request = static_cast<Request<std::string>*>(data);
                    if (info) request->answer = info->default_sink_name ? info->default_sink_name : "";
                    request->connection->signal();
                },
                &server);
            if (!connection_.waitFor(serverInfo, serverAnswerLimit) || !server.answer) return std::nullopt;
            if (server.answer->empty()) return 0u;
            Request<SinkState> sink{&connection_};
            auto* sinkInfo = pa_context_get_sink_info_by_name(context, server.answer->c_str(), &sinkAnswered, &sink);
            if (!connection_.waitFor(sinkInfo, serverAnswerLimit)) return std::nullopt;
            return sink.answer ? sink.answer->index + firstSinkDevice : 0u;
        } catch (const base::Error&) {
            return std::nullopt;
        }
    }

    // The sink of a device id, or none when it is gone or the server does not answer. Under the lock.
    std::optional<SinkState> sinkState(std::uint32_t device) {
        if (device < firstSinkDevice) return std::nullopt;
        try {
            Request<SinkState> sink{&connection_};
            auto* operation = pa_context_get_sink_info_by_index(connection_.context(), device - firstSinkDevice, &sinkAnswered, &sink);
            if (!connection_.waitFor(operation, serverAnswerLimit)) return std::nullopt;
            return sink.answer;
        } catch (const base::Error&) {
            return std::nullopt;
        }
    }

    static void sinkAnswered(pa_context*, const pa_sink_info* info, int, void* data) {
        auto* request = static_cast<Request<SinkState>*>(data);
        if (info) request->answer = SinkState{info->index, info->mute != 0, info->volume, info->channel_map};
        request->connection->signal();
    }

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

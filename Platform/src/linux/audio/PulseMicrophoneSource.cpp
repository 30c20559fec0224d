#include <platform/MicrophoneSource.h>

#include "linux/audio/PulseConnection.h"

#include <base/Error.h>

namespace platform {
namespace {

constexpr pa_sample_spec captureFormat = {PA_SAMPLE_FLOAT32LE, 16000, 1};
// About 10 ms of audio per block.
constexpr std::uint32_t blockBytes = 160 * sizeof(float);

struct DeviceListing {
    pulse::Connection* connection;
    std::vector<MicrophoneDevice> devices;
    std::string defaultName;
};

// Linux asks nobody before a program records, so access is always granted.
class PulseMicrophoneSource final : public MicrophoneSource {
public:
    PulseMicrophoneSource() : connection_("com.mirelune.Sondrift.SystemMicrophoneCapture") {}
    ~PulseMicrophoneSource() override { stop(); }

    std::vector<MicrophoneDevice> devices() const override {
        DeviceListing listing{&connection_, {}, {}};
        pulse::Connection::Lock lock(connection_);
        try {
            pa_context* context = connection_.context();
            connection_.wait(pa_context_get_server_info(context, &serverInfo, &listing));
            connection_.wait(pa_context_get_source_info_list(context, &sourceInfo, &listing));
        } catch (const base::Error&) {
            return {};
        }
        for (auto& device : listing.devices) device.isDefault = device.uid == listing.defaultName;
        return listing.devices;
    }

    MicrophoneAuthorization authorizationStatus() const override { return MicrophoneAuthorization::authorized; }
    bool requestAccess() override { return true; }

    void start(const std::string& uid, Handlers handlers) override {
        stop();
        pulse::Connection::Lock lock(connection_);
        pa_context* context = connection_.context();
        stream_ = pa_stream_new(context, "Mirelune microphone", &captureFormat, nullptr);
        if (!stream_) throw base::Error("PulseAudio", pa_context_errno(context), pulse::errorText(context));
        handlers_ = std::move(handlers);
        pa_stream_set_state_callback(stream_, &streamState, this);
        pa_stream_set_read_callback(stream_, &streamRead, this);
        const pa_buffer_attr buffering = {static_cast<std::uint32_t>(-1), 0, 0, 0, blockBytes};
        if (pa_stream_connect_record(stream_, uid.c_str(), &buffering, PA_STREAM_ADJUST_LATENCY) >= 0) {
            while (pa_stream_get_state(stream_) == PA_STREAM_CREATING) connection_.waitForSignal();
            if (pa_stream_get_state(stream_) == PA_STREAM_READY) {
                running_ = true;
                return;
            }
        }
        base::Error failure("PulseAudio", pa_context_errno(context), pulse::errorText(context));
        releaseStream();
        throw failure;
    }

    void stop() override {
        pulse::Connection::Lock lock(connection_);
        releaseStream();
    }

private:
    static void serverInfo(pa_context*, const pa_server_info* info, void* data) {
        auto* listing = static_cast<DeviceListing*>(data);
        if (info && info->default_source_name) listing->defaultName = info->default_source_name;
        listing->connection->signal();
    }

    static void sourceInfo(pa_context*, const pa_source_info* info, int last, void* data) {
        auto* listing = static_cast<DeviceListing*>(data);
        if (last) {
            listing->connection->signal();
            return;
        }
        // A monitor records what an output plays, not a microphone.
        if (info->monitor_of_sink != PA_INVALID_INDEX) return;
        listing->devices.push_back({info->name, info->description ? info->description : info->name, false});
    }

    static void streamState(pa_stream* stream, void* data) {
        auto* source = static_cast<PulseMicrophoneSource*>(data);
        source->connection_.signal();
        if (source->running_ && pa_stream_get_state(stream) == PA_STREAM_FAILED && source->handlers_.onError)
            source->handlers_.onError(base::Error("PulseAudio", pa_context_errno(pa_stream_get_context(stream)),
                                                  pulse::errorText(pa_stream_get_context(stream))));
    }

    static void streamRead(pa_stream* stream, std::size_t, void* data) {
        auto* source = static_cast<PulseMicrophoneSource*>(data);
        const void* bytes = nullptr;
        std::size_t length = 0;
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &length) == 0 && length > 0) {
            // A hole (no bytes for a length) is audio the server lost: an empty block reports it.
            const std::span<const float> block(static_cast<const float*>(bytes), bytes ? length / sizeof(float) : 0);
            if (source->handlers_.onBlock) source->handlers_.onBlock(block);
            pa_stream_drop(stream);
        }
    }

    // Under the lock.
    void releaseStream() {
        running_ = false;
        if (!stream_) return;
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
        handlers_ = {};
    }

    mutable pulse::Connection connection_;
    pa_stream* stream_ = nullptr;
    Handlers handlers_;
    bool running_ = false;
};

}  // namespace

std::unique_ptr<MicrophoneSource> MicrophoneSource::makeDefault() { return std::make_unique<PulseMicrophoneSource>(); }

}  // namespace platform

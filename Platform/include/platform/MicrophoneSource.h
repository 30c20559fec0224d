#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace base {
class Error;
}

namespace platform {

// One capture device of the audio server.
struct MicrophoneDevice {
    std::string uid;   // the server's name for it, stable across runs
    std::string name;  // for people
    bool isDefault = false;

    friend bool operator==(const MicrophoneDevice&, const MicrophoneDevice&) = default;
};

// Whether the user lets this program record.
enum class MicrophoneAuthorization { notDetermined, restricted, denied, authorized };

// The computer's microphones as float32 mono 16 kHz audio. The server converts whatever the
// device delivers and keeps its resampling state across blocks. Blocks (about 10 ms each) and
// stream failures arrive on the source's own thread; handlers must not block or call back into
// the source. start() and stop() are called from one thread at a time.
class MicrophoneSource {
public:
    struct Handlers {
        std::function<void(std::span<const float>)> onBlock;
        std::function<void(const base::Error&)> onError;  // the running stream failed
    };

    virtual ~MicrophoneSource() = default;

    // The server's capture devices in its order, monitors of outputs left out; empty when the
    // server cannot be reached.
    virtual std::vector<MicrophoneDevice> devices() const = 0;
    virtual MicrophoneAuthorization authorizationStatus() const = 0;
    // Asks the user and blocks until the answer; true when recording is allowed.
    virtual bool requestAccess() = 0;
    // Records the device `uid` until stop(), replacing a running stream. Throws base::Error with
    // the server's text when it cannot be reached or the stream cannot be opened.
    virtual void start(const std::string& uid, Handlers handlers) = 0;
    // No handler runs once it returns. Without a stream it does nothing.
    virtual void stop() = 0;

    // The audio server's (libpulse); its thread is "com.mirelune.Sondrift.SystemMicrophoneCapture".
    static std::unique_ptr<MicrophoneSource> makeDefault();
};

}  // namespace platform

#pragma once

#include <platform/MicrophoneSource.h>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace platform::testing {

// A microphone source with a scripted device list and permission answers. Its audio comes from
// a 16 kHz mono 16-bit WAV file or from given samples, delivered when the test pumps it, on the
// test's thread, which stands in for the source's own. Safe from any thread.
class SimulatedMicrophoneSource final : public MicrophoneSource {
public:
    std::vector<MicrophoneDevice> devices() const override;
    MicrophoneAuthorization authorizationStatus() const override;
    bool requestAccess() override;
    void start(const std::string& uid, Handlers handlers) override;
    void stop() override;

    void setDevices(std::vector<MicrophoneDevice> devices);
    void setAuthorization(MicrophoneAuthorization status);
    // How later access requests are answered (granted at first); the answer becomes the status.
    void answerAccessRequests(bool granted);
    // While held, access requests wait for the answer, as they do while the user decides.
    void holdAccessAnswers(bool holds);
    // Later starts throw base::Error with `message`; none lets them succeed again.
    void failStarts(std::optional<std::string> message);

    // The bytes of a WAV file (a fixture); throws std::runtime_error unless it is 16 kHz mono
    // 16-bit PCM.
    void loadWav(const std::string& wav);
    // Delivers the next `samples` of the loaded audio (fewer at its end) as one block; false when
    // nothing runs or the audio is used up.
    bool pump(std::size_t samples);
    // Delivers `samples` as one block; false when nothing runs.
    bool deliver(std::vector<float> samples);
    // Reports a failed stream; false when nothing runs.
    bool failStream(const std::string& message);

    std::vector<std::string> startedUIDs() const;
    bool isRunning() const;
    int deviceListCount() const;
    int accessRequestCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<MicrophoneDevice> devices_;
    MicrophoneAuthorization authorization_ = MicrophoneAuthorization::authorized;
    bool grantsAccess_ = true;
    std::optional<std::string> startFailure_;
    std::vector<float> audio_;
    std::size_t audioPosition_ = 0;
    std::optional<Handlers> running_;
    std::vector<std::string> startedUIDs_;
    mutable int deviceListCount_ = 0;
    int accessRequestCount_ = 0;
    bool holdsAnswers_ = false;
    std::condition_variable answerReleased_;
};

}  // namespace platform::testing

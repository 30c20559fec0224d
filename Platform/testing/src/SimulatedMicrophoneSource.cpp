/*
 * Plays a microphone's part in tests: the test sets the devices, the permission and the audio, and
 * the code that records starts a stream whose handlers the test then drives. Samples come from a
 * WAV parsed by readWav() and leave block by block through pump(), or straight through deliver().
 * running_ holds the handlers from a successful start() until stop() or the next start(), and
 * without it the delivering methods return false. One mutex guards this state. Handlers are called
 * with it held, so a stop() on another thread returns only after a running handler has.
 */
#include <platform/testing/SimulatedMicrophoneSource.h>

#include <base/Error.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace platform::testing {
namespace {

std::uint32_t little32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Builds the value from the last byte down, so bytes 80 3E 00 00 give 0x3E80, which is 16000.
    // The cast to an unsigned byte keeps 0x80 and above from being sign-extended where char is
    // signed.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

std::uint16_t little16(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) | static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

// The samples of a 16 kHz mono 16-bit PCM WAV, scaled to -1 ... 1.
std::vector<float> readWav(const std::string& bytes) {
    const auto fail = [](const char* why) { return std::runtime_error(std::string("WAV: ") + why); };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) throw fail("not a WAV file");
    bool formatSeen = false;
    for (std::size_t offset = 12; offset + 8 <= bytes.size();) {
        const std::string id = bytes.substr(offset, 4);
        // A chunk that claims more than is there is cut to the bytes present: in a 100-byte file,
        // a data chunk at offset 36 claiming 1000 bytes gets 100 - 36 - 8 = 56. The loop condition
        // has already made sure of the 8 header bytes, so the subtraction cannot wrap.
        const std::size_t size = std::min<std::size_t>(little32(bytes, offset + 4), bytes.size() - offset - 8);
        const std::size_t body = offset + 8;
        if (id == "fmt " && size >= 16) {
            if (little16(bytes, body) != 1 || little16(bytes, body + 2) != 1 || little32(bytes, body + 4) != 16000 ||
                little16(bytes, body + 14) != 16)
                throw fail("not 16 kHz mono 16-bit PCM");
            // A data chunk ahead of the format chunk is skipped, since its layout has not been
            // checked yet.
            formatSeen = true;
        } else if (id == "data" && formatSeen) {
            // Halving drops an odd last byte. The scaling maps -32768 to exactly -1 and 32767 to
            // just under 1.
            std::vector<float> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(little16(bytes, body + 2 * i)) / 32768.0f;
            return samples;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of 5 bytes is
        // followed by the next one 6 bytes on.
        offset = body + size + (size & 1);
    }
    throw fail("no format and data chunks");
}

}  // namespace

std::vector<MicrophoneDevice> SimulatedMicrophoneSource::devices() const {
    std::lock_guard lock(mutex_);
    ++deviceListCount_;
    return devices_;
}

MicrophoneAuthorization SimulatedMicrophoneSource::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return authorization_;
}

bool SimulatedMicrophoneSource::requestAccess() {
    std::unique_lock lock(mutex_);
    ++accessRequestCount_;
    // Waiting gives up the mutex, so the test can still change the answer or release it.
    // grantsAccess_ is read only afterwards, so the value set last counts; the request was counted
    // before, so a test can see that one is pending.
    answerReleased_.wait(lock, [this] { return !holdsAnswers_; });
    authorization_ = grantsAccess_ ? MicrophoneAuthorization::authorized : MicrophoneAuthorization::denied;
    return grantsAccess_;
}

// Drops the earlier handlers before anything can fail, so a failed start leaves nothing running.
// The uid is recorded for failed starts too.
void SimulatedMicrophoneSource::start(const std::string& uid, Handlers handlers) {
    std::lock_guard lock(mutex_);
    running_.reset();
    startedUIDs_.push_back(uid);
    if (startFailure_) throw base::Error("PulseAudio", 1, *startFailure_);
    running_ = std::move(handlers);
}

void SimulatedMicrophoneSource::stop() {
    std::lock_guard lock(mutex_);
    running_.reset();
}

void SimulatedMicrophoneSource::setDevices(std::vector<MicrophoneDevice> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void SimulatedMicrophoneSource::setAuthorization(MicrophoneAuthorization status) {
    std::lock_guard lock(mutex_);
    authorization_ = status;
}

void SimulatedMicrophoneSource::holdAccessAnswers(bool holds) {
    {
        std::lock_guard lock(mutex_);
        holdsAnswers_ = holds;
    }
    // Also wakes waiters when answers are being held; they check holdsAnswers_ again and go back
    // to sleep.
    answerReleased_.notify_all();
}

void SimulatedMicrophoneSource::answerAccessRequests(bool granted) {
    std::lock_guard lock(mutex_);
    grantsAccess_ = granted;
}

// The message makes every later start() throw until this is called with nullopt.
void SimulatedMicrophoneSource::failStarts(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    startFailure_ = std::move(message);
}

void SimulatedMicrophoneSource::loadWav(const std::string& wav) {
    // Parsed before anything is replaced: a malformed WAV throws and leaves the loaded audio and
    // its position as they were.
    auto samples = readWav(wav);
    std::lock_guard lock(mutex_);
    audio_ = std::move(samples);
    audioPosition_ = 0;
}

// Delivers the next block, shorter at the end: with 1000 samples loaded, pump(400) hands out 400,
// 400 and 200, then returns false. While audio is left, pump(0) delivers an empty block and
// returns true, so a loop over it would not advance.
bool SimulatedMicrophoneSource::pump(std::size_t samples) {
    std::lock_guard lock(mutex_);
    if (!running_ || audioPosition_ >= audio_.size()) return false;
    const std::size_t count = std::min(samples, audio_.size() - audioPosition_);
    const std::span<const float> block(audio_.data() + audioPosition_, count);
    audioPosition_ += count;
    if (running_->onBlock) running_->onBlock(block);
    return true;
}

bool SimulatedMicrophoneSource::deliver(std::vector<float> samples) {
    std::lock_guard lock(mutex_);
    if (!running_) return false;
    if (running_->onBlock) running_->onBlock(samples);
    return true;
}

// Reports the error but leaves running_ set: the stream counts as running until stop() or another
// start().
bool SimulatedMicrophoneSource::failStream(const std::string& message) {
    std::lock_guard lock(mutex_);
    if (!running_) return false;
    if (running_->onError) running_->onError(base::Error("PulseAudio", 1, message));
    return true;
}

std::vector<std::string> SimulatedMicrophoneSource::startedUIDs() const {
    std::lock_guard lock(mutex_);
    return startedUIDs_;
}

bool SimulatedMicrophoneSource::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_.has_value();
}

int SimulatedMicrophoneSource::deviceListCount() const {
    std::lock_guard lock(mutex_);
    return deviceListCount_;
}

int SimulatedMicrophoneSource::accessRequestCount() const {
    std::lock_guard lock(mutex_);
    return accessRequestCount_;
}

}  // namespace platform::testing

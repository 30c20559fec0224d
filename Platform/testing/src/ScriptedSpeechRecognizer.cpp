/*
 * Plays back prepared recognition callbacks chosen by locale and logs what was asked of it.
 * script() stores the callbacks, recognizer() hands out a Recognizer with its own copy of them,
 * and recognitionTask() saves the audio through received() before posting the callbacks to the
 * main thread. Authorization answers run on threads of their own, which joinAnswers() collects.
 * One mutex guards the shared records, also in the const methods that change them.
 */
#include <platform/testing/ScriptedSpeechRecognizer.h>

#include <platform/Scheduler.h>

namespace platform::testing {

class ScriptedSpeechRecognizer::Recognizer final : public SystemSpeechRecognizer {
public:
    Recognizer(const ScriptedSpeechRecognizer& owner, Script script) : owner_(owner), script_(std::move(script)) {}
    bool isAvailable() const override { return script_.available; }
    void recognitionTask(const std::filesystem::path& audioFile, Handler handler) override {
        owner_.received(audioFile);
        // The audio is copied before this loop, so a handler that deletes the file cannot spoil
        // the saved copy. Each posted call owns its handler and callback and can therefore run
        // after this recognizer is gone.
        for (const auto& callback : script_.callbacks) postToMainThread([handler, callback] { handler(callback); });
    }

private:
    // The owner must outlive the recognizers it hands out, as recognitionTask() writes to its
    // records.
    const ScriptedSpeechRecognizer& owner_;
    Script script_;
};

void ScriptedSpeechRecognizer::script(const std::string& localeIdentifier, std::vector<SystemSpeechRecognizer::Callback> callbacks,
                                      bool available) {
    std::lock_guard lock(mutex_);
    scripts_[localeIdentifier] = {std::move(callbacks), available};
}

std::shared_ptr<SystemSpeechRecognizer> ScriptedSpeechRecognizer::recognizer(const std::string& localeIdentifier) const {
    std::lock_guard lock(mutex_);
    requested_.push_back(localeIdentifier);
    const auto found = scripts_.find(localeIdentifier);
    // A locale without a script gives null, while one scripted as unavailable gives a recognizer
    // whose isAvailable() is false.
    if (found == scripts_.end()) return nullptr;
    return std::make_shared<Recognizer>(*this, found->second);
}

SpeechRecognizerAuthorizationStatus ScriptedSpeechRecognizer::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return authorization_;
}

void ScriptedSpeechRecognizer::requestAuthorization(std::function<void(SpeechRecognizerAuthorizationStatus)> handler) const {
    std::lock_guard lock(mutex_);
    ++authorizationRequests_;
    // Without a prepared answer the current status is repeated. The result is stored before the
    // thread starts, so a handler that asks for authorizationStatus() already finds it.
    const auto answer = answer_.value_or(authorization_);
    authorization_ = answer;
    answering_.emplace_back([handler = std::move(handler), answer] { handler(answer); });
}

void ScriptedSpeechRecognizer::loadModels() const {
    std::lock_guard lock(mutex_);
    loaded_ = true;
}

void ScriptedSpeechRecognizer::unloadModels() const {
    std::lock_guard lock(mutex_);
    ++unloads_;
    loaded_ = false;
}

std::uint64_t ScriptedSpeechRecognizer::loadedModelBytes() const {
    std::lock_guard lock(mutex_);
    return loaded_ ? modelBytes_ : 0;
}

void ScriptedSpeechRecognizer::setModelBytes(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    modelBytes_ = bytes;
}

int ScriptedSpeechRecognizer::unloadCount() const {
    std::lock_guard lock(mutex_);
    return unloads_;
}

void ScriptedSpeechRecognizer::setAuthorization(SpeechRecognizerAuthorizationStatus status) {
    std::lock_guard lock(mutex_);
    authorization_ = status;
}

void ScriptedSpeechRecognizer::answerAuthorizationRequests(SpeechRecognizerAuthorizationStatus answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

int ScriptedSpeechRecognizer::authorizationRequestCount() const {
    std::lock_guard lock(mutex_);
    return authorizationRequests_;
}

void ScriptedSpeechRecognizer::joinAnswers() const {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // The threads are taken out under the lock but joined without it: a handler may need the
        // mutex, and joining while holding it would then wait forever.
        threads.swap(answering_);
    }
    for (auto& thread : threads) thread.join();
}

// Destroying a std::thread that is still joinable ends the program, so the answers are joined
// first.
ScriptedSpeechRecognizer::~ScriptedSpeechRecognizer() { joinAnswers(); }

void ScriptedSpeechRecognizer::received(const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    // Numbered by the copies so far: a first file a.wav becomes received-0.wav, a second b.wav
    // received-1.wav.
    const auto copy = folder_ / ("received-" + std::to_string(copies_.size()) + file.extension().string());
    std::error_code error;
    std::filesystem::copy_file(file, copy, error);
    // The path is listed even if copying failed, which keeps receivedFiles() and originalPaths()
    // matched index by index.
    copies_.push_back(copy);
    originals_.push_back(file);
}

std::vector<std::string> ScriptedSpeechRecognizer::requestedLocales() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

std::vector<std::filesystem::path> ScriptedSpeechRecognizer::receivedFiles() const {
    std::lock_guard lock(mutex_);
    return copies_;
}

std::vector<std::filesystem::path> ScriptedSpeechRecognizer::originalPaths() const {
    std::lock_guard lock(mutex_);
    return originals_;
}

}  // namespace platform::testing

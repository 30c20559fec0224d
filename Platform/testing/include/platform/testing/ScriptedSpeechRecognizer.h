#pragma once

#include <platform/SystemSpeechRecognizer.h>
#include <platform/testing/Testing.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

// A speech recogniser backend that plays, for each locale it knows, a list of callbacks on the
// main thread, and keeps a copy of every file it was given. Locales it does not know get no
// recogniser. Its model loads and unloads as asked. Its authorisation is scripted too (authorised at first, any raw value allowed); a
// request is answered with it from a thread of its own, as the system answers.
class ScriptedSpeechRecognizer final : public SystemSpeechRecognizerBackend {
public:
    ScriptedSpeechRecognizer() = default;
    ~ScriptedSpeechRecognizer() override;
    ScriptedSpeechRecognizer(const ScriptedSpeechRecognizer&) = delete;
    ScriptedSpeechRecognizer& operator=(const ScriptedSpeechRecognizer&) = delete;

    void script(const std::string& localeIdentifier, std::vector<SystemSpeechRecognizer::Callback> callbacks, bool available = true);

    std::shared_ptr<SystemSpeechRecognizer> recognizer(const std::string& localeIdentifier) const override;
    SpeechRecognizerAuthorizationStatus authorizationStatus() const override;
    void requestAuthorization(std::function<void(SpeechRecognizerAuthorizationStatus)> handler) const override;
    void loadModels() const override;
    void unloadModels() const override;
    // What setModelBytes says from a load to the next unload, else nothing.
    std::uint64_t loadedModelBytes() const override;
    void setModelBytes(std::uint64_t bytes);

    void setAuthorization(SpeechRecognizerAuthorizationStatus status);
    // How later requests are answered (the current status at first); the answer becomes the status.
    void answerAuthorizationRequests(SpeechRecognizerAuthorizationStatus answer);
    int authorizationRequestCount() const;
    // Waits until every answering thread has finished.
    void joinAnswers() const;

    // The locales asked for, in order.
    std::vector<std::string> requestedLocales() const;
    // Copies of the recognised files, in order, and the paths they were given under.
    std::vector<std::filesystem::path> receivedFiles() const;
    std::vector<std::filesystem::path> originalPaths() const;
    // How often the models were unloaded.
    int unloadCount() const;

private:
    struct Script {
        std::vector<SystemSpeechRecognizer::Callback> callbacks;
        bool available = true;
    };
    class Recognizer;
    void received(const std::filesystem::path& file) const;

    mutable std::mutex mutex_;
    std::map<std::string, Script> scripts_;
    mutable std::vector<std::string> requested_;
    mutable std::vector<std::filesystem::path> copies_;
    mutable std::vector<std::filesystem::path> originals_;
    TemporaryDirectory folder_;
    mutable SpeechRecognizerAuthorizationStatus authorization_ = SpeechRecognizerAuthorizationStatus::authorized;
    std::optional<SpeechRecognizerAuthorizationStatus> answer_;
    mutable int authorizationRequests_ = 0;
    mutable int unloads_ = 0;
    mutable bool loaded_ = false;
    std::uint64_t modelBytes_ = 0;
    mutable std::vector<std::thread> answering_;
};

// Installs a backend for the scope.
class ScopedSpeechRecognizer {
public:
    explicit ScopedSpeechRecognizer(std::shared_ptr<const SystemSpeechRecognizerBackend> backend) {
        SystemSpeechRecognizerBackend::setCurrent(std::move(backend));
    }
    ~ScopedSpeechRecognizer() { SystemSpeechRecognizerBackend::setCurrent(nullptr); }
    ScopedSpeechRecognizer(const ScopedSpeechRecognizer&) = delete;
    ScopedSpeechRecognizer& operator=(const ScopedSpeechRecognizer&) = delete;
};

}  // namespace platform::testing

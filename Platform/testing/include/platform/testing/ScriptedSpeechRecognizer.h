#pragma once

#include <platform/SystemSpeechRecognizer.h>
#include <platform/testing/Testing.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::testing {

// A speech recogniser backend that plays, for each locale it knows, a list of callbacks on the
// main thread, and keeps a copy of every file it was given. Locales it does not know get no
// recogniser.
class ScriptedSpeechRecognizer final : public SystemSpeechRecognizerBackend {
public:
    void script(const std::string& localeIdentifier, std::vector<SystemSpeechRecognizer::Callback> callbacks, bool available = true);

    std::shared_ptr<SystemSpeechRecognizer> recognizer(const std::string& localeIdentifier) const override;

    // The locales asked for, in order.
    std::vector<std::string> requestedLocales() const;
    // Copies of the recognised files, in order, and the paths they were given under.
    std::vector<std::filesystem::path> receivedFiles() const;
    std::vector<std::filesystem::path> originalPaths() const;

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

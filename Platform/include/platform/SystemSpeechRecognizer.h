#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// Whether the user lets this program recognise speech, by the system's raw values. A backend may
// answer a value outside the four.
enum class SpeechRecognizerAuthorizationStatus : int { notDetermined = 0, denied = 1, restricted = 2, authorized = 3 };

// The system's speech recogniser for one locale.
class SystemSpeechRecognizer {
public:
    struct Result {
        bool isFinal = false;
        std::string formattedString;  // the best transcription
        friend bool operator==(const Result&, const Result&) = default;
    };
    // A result, or the recogniser's error.
    using Callback = std::variant<Result, std::exception_ptr>;
    using Handler = std::function<void(const Callback&)>;

    virtual ~SystemSpeechRecognizer() = default;
    virtual bool isAvailable() const = 0;
    // Recognises the audio file with partial results off. The handler is called on the main
    // thread, as often as the recogniser has something to say.
    virtual void recognitionTask(const std::filesystem::path& audioFile, Handler handler) = 0;

    // The installed backend's recogniser for a locale identifier ("en_US"); none when the
    // backend cannot recognise that locale.
    static std::shared_ptr<SystemSpeechRecognizer> make(const std::string& localeIdentifier);

    // The installed backend's authorisation, and its request: the handler may run on any thread.
    static SpeechRecognizerAuthorizationStatus authorizationStatus();
    static void requestAuthorization(std::function<void(SpeechRecognizerAuthorizationStatus)> handler);
    // Lets the installed backend load its model ahead of the first recognition, on the calling
    // thread (it may take a second); base::Error when the model cannot be loaded.
    static void loadModels();
    // Lets the installed backend free the models it keeps loaded between recognitions.
    static void unloadModels();
    // The bytes of the models the installed backend holds loaded now.
    static std::uint64_t loadedModelBytes();
};

// Makes recognisers: pocketsphinx with its US English model unless a test installed another.
class SystemSpeechRecognizerBackend {
public:
    virtual ~SystemSpeechRecognizerBackend() = default;
    virtual std::shared_ptr<SystemSpeechRecognizer> recognizer(const std::string& localeIdentifier) const = 0;
    virtual SpeechRecognizerAuthorizationStatus authorizationStatus() const = 0;
    // Asks the user if need be; `handler` gets the answer on a thread of the backend's choosing.
    virtual void requestAuthorization(std::function<void(SpeechRecognizerAuthorizationStatus)> handler) const = 0;
    // Loads the model to keep between recognitions, unless it is kept already; thread-safe.
    virtual void loadModels() const = 0;
    // Frees the models kept loaded between recognitions; a recognition in progress keeps its own
    // until it ends, and the next one loads again.
    virtual void unloadModels() const = 0;
    // The bytes of the models loaded now, kept or in use by recognitions; thread-safe.
    virtual std::uint64_t loadedModelBytes() const = 0;

    // English locales only; the model under `modelDirectory` (pocketsphinx's own en-us model
    // by default). Recognises 16 kHz mono 16-bit WAV files on a worker thread, keeping the loaded
    // model until it is unloaded; recognitions at the same time each decode with a model of their own.
    // A loaded model counts as the heap its decoder took when it loaded.
    static std::shared_ptr<const SystemSpeechRecognizerBackend> pocketsphinx(std::optional<std::filesystem::path> modelDirectory = std::nullopt);

    static const SystemSpeechRecognizerBackend& current();
    static void setCurrent(std::shared_ptr<const SystemSpeechRecognizerBackend> backend);  // null: back to pocketsphinx
};

}  // namespace platform

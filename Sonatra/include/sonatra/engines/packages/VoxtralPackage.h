#pragma once

#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sonatra {

// The Voxtral engine package, built on the MLX array runtime.
class VoxtralPackage {
public:
    class Transcriber {
    public:
        virtual ~Transcriber() = default;
        // Blocking; the text of the whole array.
        virtual std::string transcribe(const MLXSpeechPackage::FloatArray& audio, float temperature) = 0;
    };

    virtual ~VoxtralPackage() = default;
    // Blocking; throws when the folder holds no usable checkpoint.
    virtual std::shared_ptr<Transcriber> makeTranscriber(const std::filesystem::path& folder) = 0;
};

}  // namespace sonatra

#pragma once

#include <base/Error.h>

namespace sonatra {

// The failures of the MLX engines themselves; the package's own errors pass through unchanged.
class MLXTranscriptionError : public base::Error {
public:
    enum class Kind { emptyTranscript };

    // "MLX completed without transcript text."
    static MLXTranscriptionError emptyTranscript();

    Kind kind() const noexcept { return kind_; }
    friend bool operator==(const MLXTranscriptionError& a, const MLXTranscriptionError& b) { return a.kind_ == b.kind_; }

private:
    MLXTranscriptionError(Kind kind, const std::string& message);
    Kind kind_;
};

}  // namespace sonatra

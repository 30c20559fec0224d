#include <sonatra/engines/mlx/MLXTranscriptionError.h>

namespace sonatra {

MLXTranscriptionError::MLXTranscriptionError(Kind kind, const std::string& message)
    : base::Error("MLXTranscriptionError", static_cast<int>(kind), message), kind_(kind) {}

MLXTranscriptionError MLXTranscriptionError::emptyTranscript() {
    return {Kind::emptyTranscript, "MLX completed without transcript text."};
}

}  // namespace sonatra

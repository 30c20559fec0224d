#pragma once

#include <filesystem>

namespace sonatra::testing {

// The dimensions of a random-weight whisper.cpp model: the smallest the loader takes, or those
// of the published tiny model, which compute as much as it does.
enum class WhisperModelShape { minimal, tiny };

// Writes a model folder as a download leaves it: a random-weight model (see
// tests/fixtures/whisper/write-random-model.py) as "ggml-tiny.bin" beside its record. Returns
// the model file; throws when the writer fails.
std::filesystem::path writeRandomWhisperModelFolder(const std::filesystem::path& folder,
                                                    WhisperModelShape shape = WhisperModelShape::minimal);

}  // namespace sonatra::testing

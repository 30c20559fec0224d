#pragma once

#include <sonatra/models/WhisperModelDimensions.h>

#include <filesystem>
#include <optional>
#include <string>

namespace sonatra::testing {

// Which random-weight whisper.cpp model to write: the dimensions of the published model of a
// Whisper variant the catalogue offers, under the file name a download of it gives; its weights
// random, or with `sparse` every tensor a hole in the file (all zeros that take no disk), the
// layout of a large model rather than one to decode. `dimensions` stand in for the published
// ones: a file whose every part agrees with a header of another shape (one width for audio and
// text).
struct WhisperModelShape {
    std::string variant = "tiny";
    bool sparse = false;
    std::optional<WhisperModelDimensions> dimensions;
    static const WhisperModelShape tiny;
};
inline const WhisperModelShape WhisperModelShape::tiny{};

// Writes a random-weight model (see tests/fixtures/whisper/write-random-model.py) into the
// folder, under the name a download gives it. Returns the model file; throws when the writer
// fails.
std::filesystem::path writeRandomWhisperModel(const std::filesystem::path& folder, const WhisperModelShape& shape);
// Writes a model folder as a download leaves it: a random-weight model beside its record.
// Returns the model file; throws when the writer fails.
std::filesystem::path writeRandomWhisperModelFolder(const std::filesystem::path& folder,
                                                    const WhisperModelShape& shape = WhisperModelShape::tiny);

// Writes a model folder as a download leaves it, its file "ggml-tiny.bin" holding `bytes`.
// Returns the model file.
std::filesystem::path writeWhisperModelFolder(const std::filesystem::path& folder, const std::string& bytes);

// Model files a broken or hostile source could send. The "ggml" magic, then the eleven header
// numbers all negative, then zeros.
std::string whisperModelWithNegativeHeader();
// 64 KiB: the header of the tiny model and mel filters, then a vocabulary of 2^31 - 1 tokens,
// each claiming 4 GiB.
std::string whisperModelWithHugeVocabulary();

// What the shipped whisper-cli (beside the running executable's folder) writes for the 16 kHz
// WAV file with the Whisper engine's usual decoding settings and English, its lines trimmed and
// joined by spaces; `launcher` goes before the tool ("qemu-x86_64 -cpu Nehalem ", say). Throws
// when the tool fails.
std::string shippedToolTranscript(const std::filesystem::path& model, const std::filesystem::path& wav, const std::string& launcher = "");

}  // namespace sonatra::testing

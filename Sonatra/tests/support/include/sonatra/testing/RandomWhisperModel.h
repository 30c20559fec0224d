#pragma once

#include <filesystem>
#include <string>

namespace sonatra::testing {

// The dimensions of a random-weight whisper.cpp model: the smallest the loader takes, or those
// of the published tiny model, which compute as much as it does.
enum class WhisperModelShape { minimal, tiny };

// Writes a model folder as a download leaves it: a random-weight model (see
// tests/fixtures/whisper/write-random-model.py) as "ggml-tiny.bin" beside its record. Returns
// the model file; throws when the writer fails.
std::filesystem::path writeRandomWhisperModelFolder(const std::filesystem::path& folder,
                                                    WhisperModelShape shape = WhisperModelShape::minimal);

// Writes a model folder as a download leaves it, its file "ggml-tiny.bin" holding `bytes`.
// Returns the model file.
std::filesystem::path writeWhisperModelFolder(const std::filesystem::path& folder, const std::string& bytes);

// Model files a broken or hostile source could send. The "ggml" magic, then the eleven header
// numbers all negative, then zeros.
std::string whisperModelWithNegativeHeader();
// 64 KiB: a sound header and mel filters, then a vocabulary of 2^31 - 1 tokens, each claiming
// 4 GiB.
std::string whisperModelWithHugeVocabulary();

// What the shipped whisper-cli (beside the running executable's folder) writes for the 16 kHz
// WAV file with the Whisper engine's usual decoding settings and English, its lines trimmed and
// joined by spaces; `launcher` goes before the tool ("qemu-x86_64 -cpu Nehalem ", say). Throws
// when the tool fails.
std::string shippedToolTranscript(const std::filesystem::path& model, const std::filesystem::path& wav, const std::string& launcher = "");

}  // namespace sonatra::testing

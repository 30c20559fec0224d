#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sonatra::WhisperModelFile {

// What makes the ggml model file unfit for whisper.cpp's loader, or none when it is sound.
// whisper.cpp trusts every number of the file: it allocates what the header and each length
// claim, and aborts the process on a weight type it does not know. So the whole layout is walked
// first, without reading the weights: the "ggml" magic; a header within the shapes of the
// published models (at most those of large-v3) with 16- or 32-bit weights; the mel filters of its
// mel count; every vocabulary length within the file; and each tensor the header implies exactly
// once, of its shape and type, their data ending where the file ends.
std::optional<std::string> flaw(const std::filesystem::path& file);

}  // namespace sonatra::WhisperModelFile

#pragma once

#include <sonatra/models/WhisperModelDimensions.h>

#include <filesystem>
#include <optional>
#include <string>

namespace sonatra::WhisperModelFile {

// What makes the ggml model file unfit for whisper.cpp's loader as the model of `expected`
// dimensions, or none when it is sound. whisper.cpp trusts every number of the file: it allocates
// what the header and each length claim, decodes in buffers its contexts size, and aborts the
// process on a weight type it does not know. So the whole layout is walked first, without
// reading the weights: the "ggml" magic; a header of exactly the expected dimensions with 16- or
// 32-bit weights; the mel filters of its mel count; every vocabulary length within the file; and
// each tensor the header implies exactly once, of its shape and type, their data ending where
// the file ends.
std::optional<std::string> flaw(const std::filesystem::path& file, const WhisperModelDimensions& expected);

}  // namespace sonatra::WhisperModelFile

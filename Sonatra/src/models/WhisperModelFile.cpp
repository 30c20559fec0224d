#include "WhisperModelFile.h"

#include <base/Fields.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

namespace sonatra::WhisperModelFile {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t ggmlMagic = 0x67676d6c;
constexpr std::int32_t ftypeF32 = 0;
constexpr std::int32_t ftypeF16 = 1;
constexpr std::int32_t tensorTypeF32 = 0;
constexpr std::int32_t tensorTypeF16 = 1;
// The bins of whisper's 400-point transform, which the mel filters span.
constexpr std::int32_t melFilterBins = 201;
constexpr int maximumTensorDimensions = 4;

// The header as the loader reads it, in the file's order.
struct ModelFileHeader {
    WhisperModelDimensions dimensions;
    std::int32_t ftype;
};
static_assert(sizeof(ModelFileHeader) == 11 * sizeof(std::int32_t));

// Reads the file front to back, never past its end.
class ModelFileReader {
public:
    ModelFileReader(const fs::path& file, std::uint64_t size) : in_(file, std::ios::binary), remaining_(size) {}

    bool isOpen() const { return static_cast<bool>(in_); }
    std::uint64_t remaining() const { return remaining_; }
    bool read(void* target, std::uint64_t count) {
        if (count > remaining_ || !in_.read(static_cast<char*>(target), static_cast<std::streamsize>(count))) return false;
        remaining_ -= count;
        return true;
    }
    template <class Number>
    std::optional<Number> number() {
        Number value{};
        if (!read(&value, sizeof value)) return std::nullopt;
        return value;
    }
    bool skip(std::uint64_t count) {
        if (count > remaining_ || !in_.seekg(static_cast<std::streamoff>(count), std::ios::cur)) return false;
        remaining_ -= count;
        return true;
    }

private:
    std::ifstream in_;
    std::uint64_t remaining_;
};

bool within(std::int32_t value, std::int32_t lowest, std::int32_t highest) { return value >= lowest && value <= highest; }

// Each number exactly as the expected model has it: any other shape is one whisper.cpp was never
// run with, and some (a text context too short for the prompt) make it write past its buffers.
std::optional<std::string> headerFlaw(const ModelFileHeader& h, const WhisperModelDimensions& expected) {
    std::optional<std::string> found;
    base::forEachField<WhisperModelDimensions>([&](const auto& field) {
        const std::int32_t value = h.dimensions.*field.member;
        const std::int32_t wanted = expected.*field.member;
        if (!found && value != wanted) found = std::string(field.name) + " " + std::to_string(value) + ", not " + std::to_string(wanted);
    });
    if (found) return found;
    if (h.ftype != ftypeF32 && h.ftype != ftypeF16) return "weight type " + std::to_string(h.ftype);
    return std::nullopt;
}

struct ExpectedTensor {
    std::array<std::int64_t, maximumTensorDimensions> shape{1, 1, 1, 1};
    std::int32_t type = tensorTypeF32;
    bool seen = false;
};

using ExpectedTensors = std::map<std::string, ExpectedTensor>;

// Every tensor the loader makes for the header, by name, as it names and shapes them.
ExpectedTensors expectedTensors(const ModelFileHeader& header) {
    const std::int32_t weights = header.ftype == ftypeF32 ? tensorTypeF32 : tensorTypeF16;
    const WhisperModelDimensions& h = header.dimensions;
    const std::int64_t s = h.audioState;
    ExpectedTensors tensors;
    const auto add = [&](const std::string& name, std::array<std::int64_t, 3> shape, std::int32_t type) {
        tensors[name] = ExpectedTensor{{shape[0], shape[1], shape[2], 1}, type};
    };
    const auto block = [&](const std::string& prefix, bool crossAttention) {
        add(prefix + "mlp_ln.weight", {s, 1, 1}, tensorTypeF32);
        add(prefix + "mlp_ln.bias", {s, 1, 1}, tensorTypeF32);
        add(prefix + "mlp.0.weight", {s, 4 * s, 1}, weights);
        add(prefix + "mlp.0.bias", {4 * s, 1, 1}, tensorTypeF32);
        add(prefix + "mlp.2.weight", {4 * s, s, 1}, weights);
        add(prefix + "mlp.2.bias", {s, 1, 1}, tensorTypeF32);
        for (const std::string& attention : crossAttention ? std::vector<std::string>{"attn", "cross_attn"} : std::vector<std::string>{"attn"}) {
            add(prefix + attention + "_ln.weight", {s, 1, 1}, tensorTypeF32);
            add(prefix + attention + "_ln.bias", {s, 1, 1}, tensorTypeF32);
            for (const char* projection : {".query", ".key", ".value", ".out"}) {
                add(prefix + attention + projection + ".weight", {s, s, 1}, weights);
                if (std::strcmp(projection, ".key") != 0) add(prefix + attention + projection + ".bias", {s, 1, 1}, tensorTypeF32);
            }
        }
    };
    add("encoder.positional_embedding", {s, h.audioContext, 1}, tensorTypeF32);
    add("encoder.conv1.weight", {3, h.mels, s}, weights);
    add("encoder.conv1.bias", {1, s, 1}, tensorTypeF32);
    add("encoder.conv2.weight", {3, s, s}, weights);
    add("encoder.conv2.bias", {1, s, 1}, tensorTypeF32);
    add("encoder.ln_post.weight", {s, 1, 1}, tensorTypeF32);
    add("encoder.ln_post.bias", {s, 1, 1}, tensorTypeF32);
    for (int layer = 0; layer < h.audioLayers; ++layer) block("encoder.blocks." + std::to_string(layer) + ".", false);
    add("decoder.positional_embedding", {s, h.textContext, 1}, tensorTypeF32);
    add("decoder.token_embedding.weight", {s, h.vocabulary, 1}, weights);
    add("decoder.ln.weight", {s, 1, 1}, tensorTypeF32);
    add("decoder.ln.bias", {s, 1, 1}, tensorTypeF32);
    for (int layer = 0; layer < h.textLayers; ++layer) block("decoder.blocks." + std::to_string(layer) + ".", true);
    return tensors;
}

std::optional<std::string> vocabularyFlaw(ModelFileReader& reader, const WhisperModelDimensions& h) {
    const auto count = reader.number<std::int32_t>();
    if (!count || !within(*count, 0, h.vocabulary)) return "vocabulary count out of range";
    for (std::int32_t token = 0; token < *count; ++token) {
        const auto length = reader.number<std::uint32_t>();
        if (!length || !reader.skip(*length)) return "vocabulary cut short at token " + std::to_string(token);
    }
    return std::nullopt;
}

std::optional<std::string> tensorFlaw(ModelFileReader& reader, ExpectedTensors& expected) {
    const auto dimensions = reader.number<std::int32_t>();
    const auto nameLength = reader.number<std::int32_t>();
    const auto type = reader.number<std::int32_t>();
    if (!dimensions || !nameLength || !type) return "tensor header cut short";
    if (!within(*dimensions, 1, maximumTensorDimensions)) return "tensor of " + std::to_string(*dimensions) + " dimensions";
    std::array<std::int64_t, maximumTensorDimensions> shape{1, 1, 1, 1};
    for (int axis = 0; axis < *dimensions; ++axis) {
        const auto extent = reader.number<std::int32_t>();
        if (!extent) return "tensor shape cut short";
        shape[static_cast<std::size_t>(axis)] = *extent;
    }
    if (*nameLength < 1 || static_cast<std::uint64_t>(*nameLength) > reader.remaining()) return "tensor name length out of range";
    std::string name(static_cast<std::size_t>(*nameLength), '\0');
    if (!reader.read(name.data(), name.size())) return "tensor name cut short";
    const auto found = expected.find(name);
    if (found == expected.end()) return "unexpected tensor " + name;
    if (found->second.seen) return "tensor " + name + " twice";
    if (found->second.shape != shape || found->second.type != *type) return "tensor " + name + " of another shape or type";
    found->second.seen = true;
    std::uint64_t bytes = *type == tensorTypeF32 ? 4 : 2;
    for (const std::int64_t extent : shape) bytes *= static_cast<std::uint64_t>(extent);
    if (!reader.skip(bytes)) return "tensor " + name + " cut short";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> flaw(const fs::path& file, const WhisperModelDimensions& expected) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return "unreadable: " + error.message();
    ModelFileReader reader(file, size);
    if (!reader.isOpen()) return "unreadable";
    if (reader.number<std::uint32_t>() != ggmlMagic) return "no ggml magic";

    ModelFileHeader header{};
    if (!reader.read(&header, sizeof header)) return "header cut short";
    if (auto found = headerFlaw(header, expected)) return found;

    const auto filterMels = reader.number<std::int32_t>();
    const auto filterBins = reader.number<std::int32_t>();
    if (filterMels != expected.mels || filterBins != melFilterBins) return "mel filters of another shape";
    if (!reader.skip(static_cast<std::uint64_t>(expected.mels) * melFilterBins * sizeof(float))) return "mel filters cut short";

    if (auto found = vocabularyFlaw(reader, expected)) return found;

    ExpectedTensors tensors = expectedTensors(header);
    for (std::size_t tensor = 0; tensor < tensors.size(); ++tensor)
        if (auto found = tensorFlaw(reader, tensors)) return found;
    if (reader.remaining() != 0) return "bytes after the last tensor";
    return std::nullopt;
}

}  // namespace sonatra::WhisperModelFile

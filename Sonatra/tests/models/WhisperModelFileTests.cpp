#include "models/WhisperModelFile.h"

#include <sonatra/testing/RandomWhisperModel.h>

#include <base/FileContents.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

namespace sonatra {
namespace {

namespace fs = std::filesystem;

// Offsets in the random model: the magic, then the eleven header numbers, then the mel filters.
constexpr std::size_t ftypeOffset = 4 + 10 * 4;
constexpr std::size_t textStateOffset = 4 + 6 * 4;
constexpr std::size_t filterMelsOffset = 4 + 11 * 4;
constexpr std::size_t vocabularyOffset = filterMelsOffset + 8 + 80 * 201 * 4;

void putNumber(std::string& bytes, std::size_t offset, std::int32_t value) { std::memcpy(bytes.data() + offset, &value, sizeof value); }

// Where the first tensor's record begins: its three numbers and its two extents come before its name.
std::size_t firstTensorOffset(const std::string& bytes) { return bytes.find("encoder.positional_embedding") - 5 * 4; }

class WhisperModelFileIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { sound = base::readTextFile(testing::writeRandomWhisperModelFolder(folder / "sound")); }
    std::optional<std::string> flawOf(const std::string& bytes) {
        const fs::path file = folder / "ggml-checked.bin";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return WhisperModelFile::flaw(file);
    }

    platform::testing::TemporaryDirectory folder;
    std::string sound;
};

TEST_F(WhisperModelFileIntegrationTest, AWholeModelIsSound) {
    EXPECT_EQ(flawOf(sound), std::nullopt);
    EXPECT_EQ(WhisperModelFile::flaw(folder / "missing.bin"), "unreadable: No such file or directory");
}

TEST_F(WhisperModelFileIntegrationTest, EachDamageIsFoundBeforeTheLoaderReadsIt) {
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* flaw;  // the start of what is found
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "no ggml magic"},
        {"every header number negative", [](std::string) { return testing::whisperModelWithNegativeHeader(); }, "vocabulary size -1"},
        {"2^31 - 1 tokens of 4 GiB", [](std::string) { return testing::whisperModelWithHugeVocabulary(); }, "vocabulary count"},
        {"a weight type ggml aborts on",
         [](std::string bytes) {
             putNumber(bytes, ftypeOffset, 4);
             return bytes;
         },
         "weight type 4"},
        {"a text width unlike the audio width",
         [](std::string bytes) {
             putNumber(bytes, textStateOffset, 32);
             return bytes;
         },
         "state widths"},
        {"mel filters of another count",
         [](std::string bytes) {
             putNumber(bytes, filterMelsOffset, 81);
             return bytes;
         },
         "mel filters"},
        {"a token longer than the file",
         [](std::string bytes) {
             putNumber(bytes, vocabularyOffset + 4, -16);
             return bytes;
         },
         "vocabulary cut short at token 0"},
        {"no tensors, which the loader would take as an empty model",
         [](std::string bytes) { return bytes.substr(0, firstTensorOffset(bytes)); }, "tensor header cut short"},
        {"a tensor of 5 dimensions",
         [](std::string bytes) {
             putNumber(bytes, firstTensorOffset(bytes), 5);
             return bytes;
         },
         "tensor of 5 dimensions"},
        {"a quantised tensor type",
         [](std::string bytes) {
             putNumber(bytes, firstTensorOffset(bytes) + 8, 8);
             return bytes;
         },
         "tensor encoder.positional_embedding of another shape or type"},
        {"a tensor the loader does not know",
         [](std::string bytes) {
             bytes[bytes.find("encoder.positional_embedding")] = 'X';
             return bytes;
         },
         "unexpected tensor"},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }, "tensor "},
        {"one byte short", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }, "tensor decoder.blocks.0."},
        {"one byte more", [](std::string bytes) { return bytes + '\0'; }, "bytes after the last tensor"},
    };
    for (const Case& c : cases) {
        const auto found = flawOf(c.damage(sound));
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_TRUE(found->starts_with(c.flaw)) << c.name << ": " << *found;
    }
}

}  // namespace
}  // namespace sonatra

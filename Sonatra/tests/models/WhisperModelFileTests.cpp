/*
 * Checks that WhisperModelFile::flaw accepts a model file only in the exact published shape of its
 * variant and describes the first thing wrong in any other. The fixture writes a random tiny model
 * and keeps its bytes in sound; flawOf writes a changed copy back to disk and returns the finding.
 * Other tests edit header numbers directly in files of every published variant, and compare the
 * published variants with those the catalogue offers.
 */
#include "models/WhisperModelFile.h"

#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/models/WhisperModelDimensions.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <sonatra/testing/RandomWhisperModel.h>

#include <base/FileContents.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

namespace sonatra {
namespace {

namespace fs = std::filesystem;

// Offsets in the random tiny model: the magic, then the eleven header numbers, then the mel filters.
constexpr std::size_t headerOffset = 4;
// Each header number takes 4 bytes, so the number at index 10 starts at byte 44.
constexpr std::size_t ftypeOffset = 4 + 10 * 4;
// Index 6 of the header, at byte 28; putHeaderNumber reaches the same place with index 6.
constexpr std::size_t textStateOffset = 4 + 6 * 4;
constexpr std::size_t filterMelsOffset = 4 + 11 * 4;
// The 8 skips two numbers that precede the filter values, and 80 * 201 floats take 64,320 bytes,
// which puts the vocabulary count at byte 64,376. This holds only for a model with 80 mel filters,
// such as tiny.
constexpr std::size_t vocabularyOffset = filterMelsOffset + 8 + 80 * 201 * 4;

// Copies the number in the machine's own byte order. memcpy also works where the offset is not a
// multiple of four, as can happen after the tokens. The caller must make sure that four bytes
// exist at offset.
void putNumber(std::string& bytes, std::size_t offset, std::int32_t value) { std::memcpy(bytes.data() + offset, &value, sizeof value); }

// Where the first tensor's record begins: its three numbers and its two extents come before its name.
std::size_t firstTensorOffset(const std::string& bytes) { return bytes.find("encoder.positional_embedding") - 5 * 4; }

// Relies on tiny being the first entry of published(), and must match the variant that SetUp
// writes.
const WhisperModelDimensions& tinyDimensions() { return WhisperModelDimensions::published().front().second; }

class WhisperModelFileIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { sound = base::readTextFile(testing::writeRandomWhisperModel(folder / "sound", {"tiny", true})); }
    // Each call replaces the file of the call before. The stream is a temporary, so it is flushed
    // and closed at the end of its statement, before flaw opens the file.
    std::optional<std::string> flawOf(const std::string& bytes) {
        const fs::path file = folder / "ggml-checked.bin";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return WhisperModelFile::flaw(file, tinyDimensions());
    }

    platform::testing::TemporaryDirectory folder;
    std::string sound;
};

TEST_F(WhisperModelFileIntegrationTest, AWholeModelIsSound) {
    EXPECT_EQ(flawOf(sound), std::nullopt);
    // A file that cannot be opened is reported as a flaw with the system's message, not as an
    // exception.
    EXPECT_EQ(WhisperModelFile::flaw(folder / "missing.bin", tinyDimensions()), "unreadable: No such file or directory");
}

// Overwrites one number of the header in place, so a model of gigabytes is never copied.
void putHeaderNumber(const fs::path& file, std::size_t index, std::int32_t value) {
    // Opening for both reading and writing keeps the existing contents; a stream opened for output
    // alone would truncate the file.
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    // Index 0 lands on byte 4, just after the magic, and each further index moves four bytes on.
    stream.seekp(static_cast<std::streamoff>(headerOffset + index * sizeof value));
    stream.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// A published model is taken only as itself; every number of its header one step off, or a
// context of one (which ended the process in whisper.cpp's decoding), is a shape whisper.cpp was
// never run with. The models' weights are holes in their files, so the large ones take no disk.
TEST_F(WhisperModelFileIntegrationTest, OnlyThePublishedShapeOfTheFilesOwnVariantIsTaken) {
    const auto& published = WhisperModelDimensions::published();
    for (const auto& entry : published) {
        const std::string variant(entry.first);
        const WhisperModelDimensions& dimensions = entry.second;
        const fs::path file = testing::writeRandomWhisperModel(folder / variant, {variant, true});
        EXPECT_EQ(WhisperModelDimensions::ofModelFile(file.filename().string()), dimensions) << variant;
        EXPECT_EQ(WhisperModelFile::flaw(file, dimensions), std::nullopt) << variant;
        for (const auto& [other, otherDimensions] : published) {
            if (other == variant) continue;
            // Checks every pair of different variants in both directions, as each variant takes
            // its turn as the file.
            EXPECT_TRUE(WhisperModelFile::flaw(file, otherDimensions).has_value()) << variant << " as " << other;
        }

        // Counts along with forEachField, so the fields of WhisperModelDimensions have to be
        // visited in the order of the header's numbers. A field out of order would be written over
        // another one's place.
        std::size_t index = 0;
        base::forEachField<WhisperModelDimensions>([&](const auto& field) {
            const std::int32_t value = dimensions.*field.member;
            // For a textState of 384 this tries 383 and 385, and the second must be reported as
            // "textState 385, not 384".
            std::vector<std::int32_t> offValues{value - 1, value + 1};
            if (field.name == "audioContext" || field.name == "textContext") offValues.push_back(1);
            for (const std::int32_t off : offValues) {
                putHeaderNumber(file, index, off);
                const auto found = WhisperModelFile::flaw(file, dimensions);
                EXPECT_EQ(found, std::string(field.name) + " " + std::to_string(off) + ", not " + std::to_string(value)) << variant;
            }
            // Puts the right number back before the next field, so the header is wrong in one
            // place at a time and the message can be compared in full.
            putHeaderNumber(file, index, value);
            ++index;
        });
        // Confirms that the edits were undone, so the findings above came from the changed numbers
        // and not from lasting damage to the file.
        EXPECT_EQ(WhisperModelFile::flaw(file, dimensions), std::nullopt) << variant << ": restored";
        fs::remove_all(folder / variant);
    }
    // Names outside the published set have no dimensions, even when they closely resemble one that
    // has.
    EXPECT_EQ(WhisperModelDimensions::ofModelFile("ggml-tiny.en.bin"), std::nullopt);
    EXPECT_EQ(WhisperModelDimensions::ofModelFile("ggml-large-v2.bin"), std::nullopt);
}

TEST_F(WhisperModelFileIntegrationTest, EachDamageIsFoundBeforeTheLoaderReadsIt) {
    struct Case {
        const char* name;
        // Takes the bytes by value, so each damage works on its own copy and sound stays whole for
        // the next case.
        std::function<std::string(std::string)> damage;
        const char* flaw;  // the start of what is found
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "no ggml magic"},
        {"every header number negative", [](std::string) { return testing::whisperModelWithNegativeHeader(); }, "vocabulary -1, not 51865"},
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
         "textState 32, not 384"},
        {"mel filters of another count",
         [](std::string bytes) {
             // One more than the 80 filters of the tiny model.
             putNumber(bytes, filterMelsOffset, 81);
             return bytes;
         },
         "mel filters"},
        {"a token longer than the file",
         [](std::string bytes) {
             // Skips the vocabulary count to reach the length of token 0. Read as an unsigned
             // number, -16 is 4,294,967,280, far more than the file holds.
             putNumber(bytes, vocabularyOffset + 4, -16);
             return bytes;
         },
         "vocabulary cut short at token 0"},
        {"no tensors, which the loader would take as an empty model",
         [](std::string bytes) { return bytes.substr(0, firstTensorOffset(bytes)); }, "tensor header cut short"},
        {"a tensor of 5 dimensions",
         [](std::string bytes) {
             // The number of dimensions is the first number of the tensor's record.
             putNumber(bytes, firstTensorOffset(bytes), 5);
             return bytes;
         },
         "tensor of 5 dimensions"},
        {"a quantised tensor type",
         [](std::string bytes) {
             // The type is the third of the record's numbers, 8 bytes in. The name and the extents
             // stay as they were, so only the type can be at fault.
             putNumber(bytes, firstTensorOffset(bytes) + 8, 8);
             return bytes;
         },
         "tensor encoder.positional_embedding of another shape or type"},
        {"a tensor the loader does not know",
         [](std::string bytes) {
             // Changes one letter and keeps the name's length, so the record still reads correctly
             // and only the lookup of the name fails.
             bytes[bytes.find("encoder.positional_embedding")] = 'X';
             return bytes;
         },
         "unexpected tensor"},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }, "tensor "},
        {"one byte short", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }, "tensor decoder.blocks.3.cross_attn.out.bias cut short"},
        {"one byte more", [](std::string bytes) { return bytes + '\0'; }, "bytes after the last tensor"},
    };
    for (const Case& c : cases) {
        const auto found = flawOf(c.damage(sound));
        // The next line dereferences found, so a case without a finding has to end the test here.
        ASSERT_TRUE(found.has_value()) << c.name;
        // Compares only the start, since some findings go on with details the table leaves out;
        // the case cut in half expects no more than "tensor ".
        EXPECT_TRUE(found->starts_with(c.flaw)) << c.name << ": " << *found;
    }
}

// A row the catalogue offers without its published shape could never load; a shape without a
// row would take files nothing downloads.
TEST(WhisperModelDimensionsTest, EachWhisperRowOfTheCatalogueHasItsPublishedShape) {
    // Being a set, it counts a variant once even if several rows offer it. Rows without a local
    // model or with another artifact format are passed over.
    std::set<std::string> offered;
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders())
        if (const auto* model = row.backend.localModel(); model && model->artifactFormat == keelbase::LocalTranscriptionArtifactFormat::coreWhisperManaged)
            offered.insert(CoreWhisperModelSupport::variant(*model));
    std::set<std::string> shaped;
    for (const auto& [variant, dimensions] : WhisperModelDimensions::published()) shaped.insert(std::string(variant));
    // Equality checks both directions at once: a row without a shape and a shape without a row
    // each make the sets differ.
    EXPECT_EQ(shaped, offered);
}

}  // namespace
}  // namespace sonatra

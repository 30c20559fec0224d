/*
 * Runs the engine over the real whisper.cpp package, with model files of random weights that the
 * tests write themselves. Transcripts therefore mean nothing as language and are compared with
 * those of the shipped tool on the same model and sound. Loads, decodings, stops and memory are
 * checked in this process; published shapes and hostile files go through a probe process, so that
 * a crash becomes a line of text. ModelLayout finds the places in a model file that the hostile
 * cases change. The last test starts this executable again to see which processor module gets
 * loaded.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "engines/packages/BackgroundPool.h"
#include "models/WhisperModelRecord.h"

#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngine.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngineFactory.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>
#include <sonatra/engines/packages/EnginePackages.h>
#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/models/WhisperModelDimensions.h>
#include <sonatra/testing/RandomWhisperModel.h>

#include <keelbase/catalogue/TranscriptionProviderCatalog.h>

#include <base/FileContents.h>
#include <base/Text.h>

#include <platform/testing/FixedProcessorLoad.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using platform::testing::TemporaryDirectory;
using platform::testing::run;
using platform::testing::runCommand;
using platform::testing::shellQuoted;

// The human recording, `times` over, as a 16 kHz mono WAV file.
fs::path speech(const fs::path& folder, int times) {
    // The count is part of the name, so recordings of different lengths can share a folder.
    const fs::path wav = folder / ("goforward-" + std::to_string(times) + ".wav");
    // Raw sound has no header, so rate, encoding, width and channels are spelled out. The repeat
    // effect counts the extra copies: 20 times over is repeat 19.
    const auto converted = runCommand("sox -t raw -r 16000 -e signed -b 16 -c 1 /usr/share/pocketsphinx/test/data/goforward.raw " + shellQuoted(wav) +
                                      (times > 1 ? " repeat " + std::to_string(times - 1) : ""));
    // Throws instead of noting a failure, as no caller can go on without the recording.
    if (converted.exitStatus != 0) throw std::runtime_error("sox failed: " + converted.output);
    return wav;
}

std::vector<PCMFrame> framesOf(const fs::path& wav) { return AudioWAVDecoder::decode(base::readFile(wav), 320); }

// The threads of this process now.
int threadsNow() {
    const std::string status = base::readTextFile("/proc/self/status");
    // The text searched for is nine characters long with its line break, which ties it to the
    // start of a line. The number conversion skips the blanks that follow.
    return std::stoi(status.substr(status.find("\nThreads:") + 9));
}

// How many more threads than before this process had at most while `work` ran, looked at from a
// thread of its own.
int extraThreadsDuring(const std::function<void()>& work) {
    // Taken before the looking thread starts, so that thread shows up in the count and is taken
    // off again at the end.
    const int before = threadsNow();
    std::atomic<bool> done = false;
    std::atomic<int> most = before;
    // Looks without a pause, because the threads to be counted may exist for a short time only.
    std::thread looking([&] {
        while (!done) most = std::max<int>(most, threadsNow());
    });
    work();
    done = true;
    // After the join the highest count no longer changes. With 10 threads before and 18 at most,
    // the work had 7 of its own.
    looking.join();
    return most - before - 1;  // the looking thread is not the work's
}

keelbase::LocalTranscriptionModelDescriptor tinyRow() {
    // Rows without a local model give a null pointer and are passed over.
    for (const auto& row : keelbase::TranscriptionProviderCatalog::expandedProviders())
        if (const auto* model = row.backend.localModel(); model && model->id == "openai-whisper-tiny") return *model;
    throw std::runtime_error("no tiny row");
}

// The package over the whisper.cpp library the program ships, which the sanitizer trees do not build.
class LibWhisperPackageIntegrationTest : public ::testing::Test {
protected:
    // The preparation is here and not in a constructor because skipping and asserting return
    // early, and googletest then leaves out the test body.
    void SetUp() override {
#ifdef MIRELUNE_UNDER_SANITIZER
        GTEST_SKIP() << "the whisper.cpp library is built only in the trees without sanitizers";
#endif
        platform::testing::ensureApplication();
        package = EnginePackages::process().coreWhisper;
        ASSERT_TRUE(package) << "this build has no Whisper engine package";
        model = testing::writeRandomWhisperModelFolder(folder / "openai_whisper-tiny");
    }
    std::shared_ptr<CoreWhisperPackage::Pipeline> pipeline() {
        return run(package->makePipeline({.modelFolder = folder / "openai_whisper-tiny", .load = true, .prewarm = true}));
    }
    // Takes the options from the engine itself, so the package is tested with what a real request
    // for English would send. The engine needs no pipeline for that, hence the null.
    CoreWhisperPackage::DecodingOptions options() const {
        LocalTranscriptionRequest request;
        request.languageRoute.providerLanguage = "en";
        const CoreWhisperTranscriptionEngine engine("openai-whisper-tiny", package, nullptr);
        return engine.decodingOptions(request);
    }

    TemporaryDirectory folder;
    std::shared_ptr<CoreWhisperPackage> package;
    fs::path model;
};

TEST_F(LibWhisperPackageIntegrationTest, TranscribesWhatTheShippedToolDoes) {
    const fs::path wav = speech(folder.path(), 1);
    auto engine = run(CoreWhisperTranscriptionEngineFactory(package).loadEngine(tinyRow(), folder / "openai_whisper-tiny"));
    LocalTranscriptionRequest request;
    request.modelID = "openai-whisper-tiny";
    request.audioFrames = framesOf(wav);
    request.languageRoute.providerLanguage = "en";
    const auto result = run(engine->transcribe(request));
    // Checked first, since two empty transcripts would also be equal.
    EXPECT_FALSE(result.text.empty());
    EXPECT_EQ(result.text, testing::shippedToolTranscript(model, wav));
    EXPECT_EQ(result.providerDiagnostics, "CoreWhisper");
    run(engine->unload());
}

TEST_F(LibWhisperPackageIntegrationTest, PreviewTextArrivesWhileItDecodes) {
    const auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(framesOf(speech(folder.path(), 20)));  // three windows
    // The callback may run on a pool thread, so the list is guarded while decoding goes on.
    std::mutex mutex;
    std::vector<std::string> events;
    auto decoder = pipeline();
    const auto results = run(decoder->transcribe(samples, options(), [&](const std::string& soFar) {
        std::lock_guard lock(mutex);
        events.push_back(soFar);
        return true;
    }));
    // Marks the return, so a list of four events holds three previews. The loop below stops short
    // of this entry.
    events.push_back("<returned>");
    ASSERT_GE(events.size(), 3u) << "a text per window, then the end";
    for (std::size_t i = 1; i + 1 < events.size(); ++i) EXPECT_TRUE(events[i].starts_with(events[i - 1])) << "each preview is the whole text so far";
    // One result for each preview text, with the closing mark taken off.
    EXPECT_EQ(results.size(), events.size() - 1);
}

TEST_F(LibWhisperPackageIntegrationTest, AStopOrACancelEndsTheDecodingAtOnce) {
    const auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(framesOf(speech(folder.path(), 20)));
    auto decoder = pipeline();

    int reports = 0;
    // Answers no to the first report and would answer yes to later ones, so a decoding that ran on
    // would show in the count.
    const auto stopped = run(decoder->transcribe(samples, options(), [&](const std::string&) { return ++reports > 1; }));
    EXPECT_EQ(reports, 1) << "nothing is decoded after the callback answers no";
    // A stop by the callback is no error: what was decoded so far is returned.
    EXPECT_EQ(stopped.size(), 1u) << "what was decoded until then";

    base::CancellationToken token;
    reports = 0;
    auto cancelling = decoder->transcribe(
        samples, options(),
        [&](const std::string&) {
            ++reports;
            // Cancels from inside the callback and still answers yes, so it is the token alone
            // that ends the decoding.
            token.cancel();
            return true;
        },
        token);
    // Unlike a stop, a cancel gives an error and no partial results.
    EXPECT_THROW(run(std::move(cancelling)), base::CancellationError);
    EXPECT_EQ(reports, 1) << "nothing is decoded after the request is cancelled";
    // Waits for the pool to finish, since the callbacks refer to variables of this test.
    EXPECT_TRUE(sharedBackgroundPool().waitForDone(30'000)) << "a decoding runs on";
}

// The threads are counted as each transcription starts, not when the model loaded: whisper.cpp's
// threads exist only while it computes, so the process has as many more then.
TEST_F(LibWhisperPackageIntegrationTest, EachTranscriptionDecodesOnTheCoresFreeAsItStarts) {
    const auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(framesOf(speech(folder.path(), 1)));
    // Loaded while all cores count as busy. Were the number of threads fixed at the load, the
    // cases below would all show the same count.
    const auto decoder = [&] {
        const platform::testing::ScopedProcessorLoad busy({8, 8});
        return pipeline();
    }();
    struct Case {
        platform::ProcessorLoadReading load;
        int fewestExtraThreads, mostExtraThreads;  // a pool thread may be new
    };
    // Cores come first, busy ones second. Decoding takes the free cores, at least one, and the
    // pool thread is one of its threads: 8 - 5 leaves three, two of them extra. With no core free
    // there are none extra, and with all free there are seven.
    const Case cases[] = {{{8, 8}, 0, 1}, {{8, 0}, 7, 8}, {{8, 5}, 2, 3}};
    for (const Case& c : cases) {
        const platform::testing::ScopedProcessorLoad now(c.load);
        const int extra = extraThreadsDuring([&] { run(decoder->transcribe(samples, options(), {})); });
        EXPECT_GE(extra, c.fewestExtraThreads) << c.load.busyCores << " of 8 cores busy";
        EXPECT_LE(extra, c.mostExtraThreads) << c.load.busyCores << " of 8 cores busy";
    }
}

// whisper.cpp reads every tensor of the file into memory: the engine holds the file's size.
TEST_F(LibWhisperPackageIntegrationTest, TheEnginesMemoryIsTheModelFileUntilUnloaded) {
    // ownLoad names this test in its filter, so a new name has to be entered there too.
    const auto engine = run(CoreWhisperTranscriptionEngine::make("openai-whisper-tiny", folder / "openai_whisper-tiny", package));
    EXPECT_EQ(engine->memoryBytes(), fs::file_size(model));
    run(engine->unload());
    EXPECT_EQ(engine->memoryBytes(), 0u);
}

TEST_F(LibWhisperPackageIntegrationTest, ATranscriptionAfterTheUnloadFails) {
    auto decoder = pipeline();
    // The pipeline object outlives its models, so a later call must be answered with an error.
    run(decoder->unloadModels());
    EXPECT_THROW(run(decoder->transcribe({0.0f, 0.0f}, options(), {})), base::Error);
}

// Each file comes through the program's own engine, in this process: a load that let whisper.cpp
// read one would end it, or take the machine's memory.
TEST_F(LibWhisperPackageIntegrationTest, ADamagedModelFailsToLoadAndTheProgramRunsOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
    };
    const Case cases[] = {
        {"every header number negative", [](const fs::path& folder) { testing::writeWhisperModelFolder(folder, testing::whisperModelWithNegativeHeader()); }},
        {"2^31 - 1 tokens of 4 GiB", [](const fs::path& folder) { testing::writeWhisperModelFolder(folder, testing::whisperModelWithHugeVocabulary()); }},
        {"a model cut short",
         [](const fs::path& folder) {
             const fs::path file = testing::writeRandomWhisperModelFolder(folder);
             // Taking 4096 bytes off the end leaves the header and the vocabulary whole; the file
             // breaks off among its tensors.
             fs::resize_file(file, fs::file_size(file) - 4096);
         }},
    };
    for (const Case& c : cases) {
        const fs::path damaged = folder / c.name;
        c.write(damaged);
        try {
            run(package->makePipeline({.modelFolder = damaged, .load = true, .prewarm = true}));
            // Notes the failure and goes on with the next case.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const CoreWhisperTranscriptionError& error) {
            // The type and the message are both fixed here. An exception of another type is not
            // caught and fails the test.
            EXPECT_EQ(error, CoreWhisperTranscriptionError::damagedModel()) << c.name;
            EXPECT_EQ(error.message(), "The model file is damaged. Download it again from Transcription settings.") << c.name;
        }
    }
    EXPECT_TRUE(pipeline()) << "a whole model still loads";
}

// The model folder loaded and a recording transcribed through the package in a process of its
// own (mirelune-whisper-probe): its one line of outcome, or what it wrote when it did not end
// normally.
std::string probed(const fs::path& modelFolder, const fs::path& wav) {
    const fs::path probe = platform::testing::executableDirectory() / "mirelune-whisper-probe";
    // Errors are merged into the output, so what a crashing probe wrote ends up in the outcome.
    const auto ran = runCommand(shellQuoted(probe) + " " + shellQuoted(modelFolder) + " " + shellQuoted(wav) + " 2>&1");
    // The text matches none of the prefixes the tests accept, so an abnormal end fails them.
    if (ran.exitStatus != 0) return "ended with status " + std::to_string(ran.exitStatus) + ": " + ran.output;
    std::istringstream lines(ran.output);
    std::string outcome;
    // The libraries may write lines of their own, so known prefixes are searched for; the last
    // such line counts.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("transcribed: ") || line.starts_with("refused: ") || line.starts_with("failed: ")) outcome = line;
    return outcome.empty() ? "no outcome: " + ran.output : outcome;
}

// The probe's prefix followed by the message of CoreWhisperTranscriptionError::damagedModel(); a
// change to either must be made here too.
const std::string refusedAsDamaged = "refused: The model file is damaged. Download it again from Transcription settings.";

// Each published shape, with random weights, under its own file name; the larger ones take
// gigabytes of memory and most of a minute of processor each.
class PublishedShapeIntegrationTest : public LibWhisperPackageIntegrationTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(PublishedShapeIntegrationTest, DecodesWithoutACrash) {
    const std::string variant(GetParam());
    const fs::path modelFolder = folder / ("openai_whisper-" + variant);
    testing::writeRandomWhisperModelFolder(modelFolder, {variant});
    const std::string outcome = probed(modelFolder, speech(folder.path(), 1));
    // The prefix alone has 13 characters, so a longer line means that some text was decoded.
    EXPECT_TRUE(outcome.starts_with("transcribed: ") && outcome.size() > 13) << outcome;
}

// The views own no text, so the names in the published table must outlive the tests made from
// them.
std::vector<std::string_view> publishedVariants() {
    std::vector<std::string_view> variants;
    for (const auto& [variant, dimensions] : WhisperModelDimensions::published()) variants.push_back(variant);
    return variants;
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedShapeIntegrationTest, ::testing::ValuesIn(publishedVariants()), [](const auto& info) {
    std::string name(info.param);
    // googletest wants letters and digits in these names, so "tiny.en" becomes "tinyen". The names
    // must still differ afterwards. The cast is needed because isalnum is undefined for negative
    // characters.
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

// Where the header, each vocabulary entry and each tensor lie in a model file of the random
// writer's layout.
struct ModelLayout {
    static constexpr std::size_t header = 4;
    // Four bytes in front, eleven header numbers and two more numbers of four bytes each: 4 + 44 +
    // 8 puts the filters at byte 56.
    static constexpr std::size_t filters = header + 11 * 4 + 8;

    // Walks the file once from front to back, since each section's place depends on the sizes
    // before it. It expects a whole file.
    explicit ModelLayout(const std::string& bytes) {
        const std::size_t mels = static_cast<std::size_t>(numberAt(bytes, header + 9 * 4));
        // Each mel band has 201 values of four bytes. With 80 bands that is 64320 bytes, so the
        // vocabulary begins at byte 64376.
        vocabulary = filters + mels * 201 * 4;
        const std::size_t count = static_cast<std::size_t>(numberAt(bytes, vocabulary));
        std::size_t at = vocabulary + 4;
        for (std::size_t token = 0; token < count; ++token) {
            tokens.push_back(bytes.substr(at + 4, static_cast<std::size_t>(numberAt(bytes, at))));
            // An entry is its length number and then its text: a token of five bytes takes nine.
            at += 4 + tokens.back().size();
        }
        firstTensor = at;
        while (at < bytes.size()) {
            const auto dimensions = static_cast<std::size_t>(numberAt(bytes, at));
            const auto nameLength = static_cast<std::size_t>(numberAt(bytes, at + 4));
            const std::int32_t type = numberAt(bytes, at + 8);
            std::size_t values = 1;
            for (std::size_t axis = 0; axis < dimensions; ++axis) values *= static_cast<std::size_t>(numberAt(bytes, at + 12 + 4 * axis));
            // Three numbers, one number per axis and the name come before the values. With two
            // axes and a name of ten bytes the values start 12 + 8 + 10 = 30 bytes on.
            const std::size_t data = at + 12 + 4 * dimensions + nameLength;
            tensors.push_back({type, data, values});
            // Type 1 holds two bytes per value, and the other types are taken as four;
            // withEveryWeight relies on the same rule.
            at = data + values * (type == 1 ? 2 : 4);
        }
    }
    // Copies the bytes because names and tokens of any length leave the numbers unaligned.
    static std::int32_t numberAt(const std::string& bytes, std::size_t offset) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    // Overwrites in place: the four bytes must already exist, and nothing after them moves.
    static void putNumber(std::string& bytes, std::size_t offset, std::int32_t value) { std::memcpy(bytes.data() + offset, &value, sizeof value); }

    // The same file with another vocabulary.
    std::string withTokens(const std::string& bytes, const std::vector<std::string>& replaced) const {
        // Rebuilds the count and the entries and copies the rest as it stands. The tensors may
        // shift, which does no harm as no offset is stored in the file. The header keeps its own
        // vocabulary number, even if the new count differs.
        std::string vocabularyBytes(4, '\0');
        putNumber(vocabularyBytes, 0, static_cast<std::int32_t>(replaced.size()));
        for (const std::string& token : replaced) {
            std::string length(4, '\0');
            putNumber(length, 0, static_cast<std::int32_t>(token.size()));
            vocabularyBytes += length + token;
        }
        return bytes.substr(0, vocabulary) + vocabularyBytes + bytes.substr(firstTensor);
    }

    struct Tensor {
        std::int32_t type;
        // The offset of the first value in the file; the next field counts values, not bytes.
        std::size_t data;
        std::size_t values;
    };
    std::size_t vocabulary = 0;
    std::size_t firstTensor = 0;
    std::vector<std::string> tokens;
    std::vector<Tensor> tensors;
};

// Every weight of the file set to one value, given as its 16-bit and its 32-bit pattern.
std::string withEveryWeight(std::string bytes, std::uint16_t half, std::uint32_t single) {
    // Binding to the member keeps the temporary layout alive for the whole loop. Its offsets stay
    // right, because weights are overwritten in place and the sizes are left alone.
    for (const auto& tensor : ModelLayout(bytes).tensors)
        for (std::size_t value = 0; value < tensor.values; ++value) {
            if (tensor.type == 1)
                std::memcpy(bytes.data() + tensor.data + 2 * value, &half, sizeof half);
            else
                std::memcpy(bytes.data() + tensor.data + 4 * value, &single, sizeof single);
        }
    return bytes;
}

// What a broken or hostile mirror could send in place of the tiny model, each loaded and used
// through the package in a probe process: none may end it. Whatever shape whisper.cpp was not
// run with is refused before it opens the file; what passes is decoded, into text or an error.
TEST_F(LibWhisperPackageIntegrationTest, NoHostileModelEndsTheProcess) {
    const std::string sound = base::readTextFile(model);
    const ModelLayout layout(sound);
    const fs::path wav = speech(folder.path(), 1);
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> write;
        // True for files that must be turned away at the load. False means that text or an error
        // will do, as long as the probe ends normally.
        bool refused;
    };
    // Turns a maker of file contents into a writer of folders. The maker runs when its case does,
    // so the altered copies of the model need not all be in memory together.
    const auto bytes = [](std::function<std::string()> make) {
        return [make](const fs::path& folder) { testing::writeWhisperModelFolder(folder, make()); };
    };
    std::vector<Case> cases;
    // Each number of the tiny model's header one step off, and each context of one: a whole file
    // of that shape where the writer can make one (all but the widths, which audio and text
    // share), else the header alone changed.
    const WhisperModelDimensions& tiny = WhisperModelDimensions::published().front().second;
    // The field's place in the header, which holds as long as the fields are visited in the order
    // the file stores them.
    std::size_t index = 0;
    base::forEachField<WhisperModelDimensions>([&](const auto& field) {
        const std::int32_t published = tiny.*field.member;
        std::vector<std::int32_t> offValues{published - 1, published + 1};
        if (field.name == "audioContext" || field.name == "textContext") offValues.push_back(1);
        for (const std::int32_t off : offValues) {
            // Changing one width by itself gives no shape the writer can make, so those two cases
            // edit the header alone.
            const bool wholeFile = field.name != "audioState" && field.name != "textState";
            cases.push_back({std::string(field.name) + " " + std::to_string(off),
                             [&sound, &tiny, member = field.member, index, off, wholeFile](const fs::path& folder) {
                                 if (wholeFile) {
                                     WhisperModelDimensions shape = tiny;
                                     shape.*member = off;
                                     testing::writeRandomWhisperModelFolder(folder, {"tiny", true, shape});
                                     return;
                                 }
                                 std::string changed = sound;
                                 // The field at index 9, for example, lies at byte 4 + 36 = 40.
                                 ModelLayout::putNumber(changed, ModelLayout::header + 4 * index, off);
                                 testing::writeWhisperModelFolder(folder, changed);
                             },
                             true});
        }
        ++index;
    });
    // Whole and consistent in itself, but not of the shape its name promises.
    cases.push_back({"the base model under the tiny model's name", bytes([this] {
                         return base::readTextFile(testing::writeRandomWhisperModel(folder / "base", {"base", true}));
                     }),
                     true});
    cases.push_back({"a file no listed model downloads", [&sound](const fs::path& folder) {
                         testing::writeWhisperModelFolder(folder, sound);
                         fs::rename(folder / "ggml-tiny.bin", folder / "ggml-tiny.en.bin");
                         // The record names the renamed file and its true size, so the refusal is
                         // not owed to a missing record or a wrong length.
                         WhisperModelRecord{"ggml-tiny.en.bin", static_cast<std::int64_t>(sound.size()), std::string(64, '0')}.write(folder);
                     },
                     true});
    // From here on the shape is the published one, so the file gets past the check and the decoder
    // has to cope with its contents.
    cases.push_back({"every weight NaN", bytes([&sound] { return withEveryWeight(sound, 0x7e00, 0x7fc00000); }), false});
    cases.push_back({"every weight infinite", bytes([&sound] { return withEveryWeight(sound, 0x7c00, 0x7f800000); }), false});
    cases.push_back({"every weight zero", bytes([&sound] { return withEveryWeight(sound, 0, 0); }), false});
    cases.push_back({"mel filters NaN", bytes([&] {
                         std::string changed = sound;
                         // Stops where the vocabulary begins, so the filters are all that changes.
                         for (std::size_t at = ModelLayout::filters; at < layout.vocabulary; at += 4) ModelLayout::putNumber(changed, at, 0x7fc00000);
                         return changed;
                     }),
                     false});
    cases.push_back({"no vocabulary", bytes([&] { return layout.withTokens(sound, {}); }), false});
    // The number of tokens stays the same, but each has a length of zero.
    cases.push_back({"every token empty", bytes([&] { return layout.withTokens(sound, std::vector<std::string>(layout.tokens.size())); }), false});
    cases.push_back({"the spoken token 1 MiB of text", bytes([&] {
                         auto tokens = layout.tokens;
                         tokens[1000] = std::string(1 << 20, 'a');
                         return layout.withTokens(sound, tokens);
                     }),
                     false});
    cases.push_back({"the spoken token not UTF-8", bytes([&] {
                         auto tokens = layout.tokens;
                         // The first two bytes never occur in UTF-8, and the third opens a
                         // sequence that is not continued.
                         tokens[1000] = "\xff\xfe\xc3";
                         return layout.withTokens(sound, tokens);
                     }),
                     false});
    for (const Case& c : cases) {
        const fs::path hostile = folder / "hostile";
        c.write(hostile);
        const std::string outcome = probed(hostile, wav);
        // A crash fits neither branch, as its text begins with the exit status. The message is cut
        // to 2000 characters because an outcome may contain the token of 1 MiB.
        if (c.refused)
            EXPECT_EQ(outcome, refusedAsDamaged) << c.name;
        else
            EXPECT_TRUE(outcome.starts_with("transcribed: ") || outcome.starts_with("failed: ")) << c.name << ": " << outcome.substr(0, 2000);
        // The folder is used again, and a file left over from one case, such as the renamed one,
        // would lie beside the next.
        fs::remove_all(hostile);
    }
}

// Runs this test executable's load of the engine again under `launcher`; its output. The
// package picks its processor's module when it loads the model.
platform::testing::CommandResult ownLoad(const std::string& launcher) {
    // The link is resolved here, since in the started shell or emulator the same path would name
    // that program.
    return runCommand(launcher + shellQuoted(fs::read_symlink("/proc/self/exe")) +
                      " --gtest_filter=LibWhisperPackageIntegrationTest.TheEnginesMemoryIsTheModelFileUntilUnloaded");
}

// Under emulation a decoding of the tiny model's shape takes minutes of processor: the shipped
// tool, which the same modules serve, decodes a model one layer deep and 16 wide there.
TEST_F(LibWhisperPackageIntegrationTest, RunsOnAPlainX86_64AndTheBestModuleOfThisProcessor) {
    // The blank at the end matters: the program's path is put directly after it.
    const std::string nehalem = "qemu-x86_64 -cpu Nehalem ";
    const fs::path wav = speech(folder.path(), 1);
    // Two heads share a width of 16 in the audio and the text part, with one layer in each.
    const WhisperModelDimensions oneLayer{51865, 1500, 16, 2, 1, 448, 16, 2, 1, 80};
    const fs::path small = testing::writeRandomWhisperModel(folder / "one layer", {"tiny", false, oneLayer});
    const std::string transcript = testing::shippedToolTranscript(small, wav);
    EXPECT_FALSE(transcript.empty());
    EXPECT_EQ(testing::shippedToolTranscript(small, wav, nehalem), transcript) << "the shipped tool on a processor without AVX";
    const auto plain = ownLoad(nehalem);
    // "1 test" also shows that the filter found the test and that it was not skipped.
    EXPECT_NE(plain.output.find("[  PASSED  ] 1 test."), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("loaded CPU backend from"), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("libggml-cpu-sse42.so"), std::string::npos) << plain.output;

    const auto native = ownLoad("");
    EXPECT_NE(native.output.find("[  PASSED  ] 1 test."), std::string::npos) << native.output;
    const std::string processor = base::readTextFile("/proc/cpuinfo");
    const bool avx2 = processor.find(" avx2") != std::string::npos;
    // Half-precision arithmetic where the processor has it, on top of what sapphirerapids needs.
    const bool halfPrecision = processor.find(" avx512_fp16") != std::string::npos && processor.find(" amx_int8") != std::string::npos &&
                               processor.find(" avx512_bf16") != std::string::npos;
    // An equality, so the module must be loaded on processors that have all three features and
    // must not be on others.
    EXPECT_EQ(native.output.find("libggml-cpu-sapphirerapids_fp16.so") != std::string::npos, halfPrecision) << native.output;
    // With AVX2 none of these modules may be chosen. Without it the list is empty and the loop
    // checks nothing.
    const std::vector<std::string> weaker = avx2 ? std::vector<std::string>{"x64", "sse42", "sandybridge", "ivybridge", "piledriver"}
                                                 : std::vector<std::string>{};
    for (const auto& module : weaker) EXPECT_EQ(native.output.find("libggml-cpu-" + module + ".so"), std::string::npos) << native.output;
    // Shows that module names were logged at all; otherwise the absence of the weaker ones would
    // prove nothing.
    EXPECT_NE(native.output.find("loaded CPU backend from"), std::string::npos) << native.output;
}

}  // namespace
}  // namespace sonatra

#include <platform/SystemSpeechRecognizer.h>

#include "linux/speech/HeapInUse.h"
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::TemporaryDirectory;

// The recording pocketsphinx's own tests decode, with what they expect of the US English model.
const std::filesystem::path goForward = "/usr/share/pocketsphinx/test/data/goforward.raw";
const std::filesystem::path librivox = "/usr/share/pocketsphinx/test/data/librivox";
const std::filesystem::path installedModel = "/usr/share/pocketsphinx/model/en-us";

// Longer recordings of pocketsphinx's test data, with what the US English model hears in them.
struct Heard {
    std::filesystem::path file;
    std::string text;
};
const Heard readings[] = {
    {librivox / "sense_and_sensibility_01_austen_64kb-0880.wav", "he was not until this blows young man"},
    {librivox / "sense_and_sensibility_01_austen_64kb-0890.wav", "homeless to be rather cold hearted and rather selfish is to the oldest those"},
    {librivox / "sense_and_sensibility_01_austen_64kb-0930.wav", "he might even have been made the amiable himself"},
};

// The first callbacks of recognitions of the files, all started at once.
std::vector<SystemSpeechRecognizer::Callback> recognisedAtOnce(SystemSpeechRecognizer& recognizer, const std::vector<std::filesystem::path>& files) {
    std::vector<std::optional<SystemSpeechRecognizer::Callback>> first(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        recognizer.recognitionTask(files[i], [&first, i](const SystemSpeechRecognizer::Callback& callback) {
            if (!first[i]) first[i] = callback;
        });
    }
    const auto answered = [&first] { return std::ranges::all_of(first, [](const auto& callback) { return callback.has_value(); }); };
    QElapsedTimer waited;
    waited.start();
    while (!answered() && waited.elapsed() < 120'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!answered()) throw std::runtime_error("the recogniser never answered");
    std::vector<SystemSpeechRecognizer::Callback> callbacks;
    for (auto& callback : first) callbacks.push_back(*callback);
    return callbacks;
}

// The first callback of a recognition of the file.
SystemSpeechRecognizer::Callback recognised(SystemSpeechRecognizer& recognizer, const std::filesystem::path& file) {
    return recognisedAtOnce(recognizer, {file}).front();
}

// The text recognised, or the error's.
std::string textOf(const SystemSpeechRecognizer::Callback& callback) {
    if (const auto* result = std::get_if<SystemSpeechRecognizer::Result>(&callback)) return result->formattedString;
    try {
        std::rethrow_exception(std::get<std::exception_ptr>(callback));
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

#ifndef MIRELUNE_UNDER_SANITIZER
// This process's resident memory in MB, from VmRSS (kB) of /proc/self/status.
double residentMegabytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
#endif

class SystemSpeechRecognizerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureApplication();
        ASSERT_TRUE(std::filesystem::exists(goForward)) << "pocketsphinx-testdata is not installed";
        const auto converted = testing::runCommand("sox -t raw -r 16000 -e signed-integer -b 16 -c 1 " + goForward.string() + " " + wav.string());
        ASSERT_EQ(converted.exitStatus, 0) << converted.output;
    }
    TemporaryDirectory folder;
    const std::filesystem::path wav = folder / "goforward.wav";
};

TEST_F(SystemSpeechRecognizerIntegrationTest, RecognisesEnglishWithTheInstalledModel) {
    const auto backend = SystemSpeechRecognizerBackend::pocketsphinx();
    auto recognizer = backend->recognizer("en_US");
    ASSERT_TRUE(recognizer);
    EXPECT_TRUE(recognizer->isAvailable());
    const auto callback = recognised(*recognizer, wav);
    ASSERT_TRUE(std::holds_alternative<SystemSpeechRecognizer::Result>(callback));
    EXPECT_EQ(std::get<SystemSpeechRecognizer::Result>(callback), (SystemSpeechRecognizer::Result{true, "go forward ten meters"}));

    struct Case {
        std::string name;
        std::string contents;
    };
    const Case notRecognisable[] = {
        {"not a WAV", "plain text, not audio"},
        {"8 kHz", ""},  // made with sox below
    };
    const auto narrow = folder / "narrow.wav";
    ASSERT_EQ(testing::runCommand("sox -n -r 8000 -b 16 -c 1 " + narrow.string() + " trim 0 0.5").exitStatus, 0);
    for (const auto& c : notRecognisable) {
        auto file = narrow;
        if (!c.contents.empty()) {
            file = folder / "text.wav";
            std::ofstream(file) << c.contents;
        }
        const auto failure = recognised(*recognizer, file);
        EXPECT_TRUE(std::holds_alternative<std::exception_ptr>(failure)) << c.name;
    }
}

// A decoder takes tens of megabytes on pool threads; a program that dictates all day must not keep
// them once the model is unloaded.
TEST_F(SystemSpeechRecognizerIntegrationTest, ARecognitionGivesItsDecodersMemoryBack) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in its quarantine";
#else
    const auto backend = SystemSpeechRecognizerBackend::pocketsphinx();
    auto recognizer = backend->recognizer("en_US");
    ASSERT_TRUE(recognizer);
    const double before = residentMegabytes();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(std::holds_alternative<SystemSpeechRecognizer::Result>(recognised(*recognizer, wav)));
    backend->unloadModels();
    EXPECT_LT(residentMegabytes() - before, 30.0);
#endif
}

// The model stays loaded between recognitions, and each starts afresh: what a recording gives
// does not depend on what was recognised before it.
TEST_F(SystemSpeechRecognizerIntegrationTest, RecognitionsInARowHearWhatEachHearsAlone) {
    auto recognizer = SystemSpeechRecognizerBackend::pocketsphinx()->recognizer("en_US");
    ASSERT_TRUE(recognizer);
    std::vector<Heard> inARow = {{wav, "go forward ten meters"}};
    inARow.insert(inARow.end(), std::begin(readings), std::end(readings));
    for (int round = 0; round < 2; ++round) {
        for (const auto& heard : inARow) {
            EXPECT_EQ(textOf(recognised(*recognizer, heard.file)), heard.text) << heard.file << " round " << round;
        }
    }
}

// The model is read once and kept: with its files gone, recognitions go on until it is unloaded,
// and the next one after that reads it again. A recognition under way when the model is unloaded
// still answers, and its model is not kept.
TEST_F(SystemSpeechRecognizerIntegrationTest, KeepsTheModelUntilUnloaded) {
    const auto model = folder / "model";
    const auto install = [&] { std::filesystem::create_directory_symlink(installedModel, model); };
    install();
    const auto backend = SystemSpeechRecognizerBackend::pocketsphinx(model);
    auto recognizer = backend->recognizer("en_US");
    ASSERT_TRUE(recognizer);
    const std::string heard = "go forward ten meters";
    const std::string unreadable = "error: The speech model in " + model.string() + " cannot be loaded.";

    EXPECT_EQ(textOf(recognised(*recognizer, wav)), heard);
    std::filesystem::remove(model);
    EXPECT_EQ(textOf(recognised(*recognizer, wav)), heard) << "the kept model";
    EXPECT_EQ(textOf(recognised(*backend->recognizer("en_GB"), wav)), heard) << "another English recogniser";
    backend->unloadModels();
    EXPECT_EQ(textOf(recognised(*recognizer, wav)), unreadable);
    install();
    EXPECT_EQ(textOf(recognised(*recognizer, wav)), heard) << "read again";

    std::optional<SystemSpeechRecognizer::Callback> underWay;
    recognizer->recognitionTask(wav, [&underWay](const SystemSpeechRecognizer::Callback& callback) { underWay = callback; });
    backend->unloadModels();
    std::filesystem::remove(model);
    QElapsedTimer waited;
    waited.start();
    while (!underWay && waited.elapsed() < 120'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(underWay);
    EXPECT_EQ(textOf(recognised(*recognizer, wav)), unreadable);
}

// The bytes of the files below a folder, as find(1) counts them.
std::uint64_t filesBytes(const std::filesystem::path& folder) {
    const auto listed = testing::runCommand("find -L " + folder.string() + " -type f -printf '%s\\n'");
    std::uint64_t total = 0;
    std::istringstream sizes(listed.output);
    for (std::uint64_t size = 0; sizes >> size;) total += size;
    return total;
}

// A loaded model counts as the heap its decoder holds: what unloading it gives back (some 90 MB
// for the US English model), not the 37 MB of the files it was read from. It counts from a load
// (asked for, or a recognition's) to the unload, once however many recognitions it served.
TEST_F(SystemSpeechRecognizerIntegrationTest, CountsTheLoadedModelAsTheHeapItsDecoderHolds) {
    const auto model = folder / "model";
    std::filesystem::create_directory_symlink(installedModel, model);
    const std::uint64_t read = filesBytes(installedModel) - std::filesystem::file_size(installedModel / "en-us-phone.lm.bin");
    const auto backend = SystemSpeechRecognizerBackend::pocketsphinx(model);
    auto recognizer = backend->recognizer("en_US");
    EXPECT_EQ(backend->loadedModelBytes(), 0u);
    backend->loadModels();
    const std::uint64_t held = backend->loadedModelBytes();
    EXPECT_GT(held, read);
    const std::uint64_t beforeUnload = linux_backend::heapBytesInUse();
    backend->unloadModels();
    const double freed = static_cast<double>(beforeUnload) - static_cast<double>(linux_backend::heapBytesInUse());
    EXPECT_NEAR(static_cast<double>(held), freed, freed * 0.02) << "what the unload gave back";
    EXPECT_EQ(backend->loadedModelBytes(), 0u);

    backend->loadModels();
    backend->loadModels();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(textOf(recognised(*recognizer, wav)), "go forward ten meters");
    EXPECT_NEAR(static_cast<double>(backend->loadedModelBytes()), static_cast<double>(held), held * 0.02) << "one kept model";
    backend->unloadModels();
    EXPECT_EQ(backend->loadedModelBytes(), 0u);
    EXPECT_EQ(textOf(recognised(*recognizer, wav)), "go forward ten meters");
    EXPECT_NEAR(static_cast<double>(backend->loadedModelBytes()), static_cast<double>(held), held * 0.02) << "loaded by a recognition";
    backend->unloadModels();

    std::filesystem::remove(model);
    EXPECT_THROW(backend->loadModels(), base::Error);
    EXPECT_EQ(backend->loadedModelBytes(), 0u);
}

TEST_F(SystemSpeechRecognizerIntegrationTest, OffersRecognisersOnlyWhereItCan) {
    const auto backend = SystemSpeechRecognizerBackend::pocketsphinx();
    for (const std::string locale : {"en_US", "en", "en-GB"}) EXPECT_TRUE(backend->recognizer(locale)) << locale;
    for (const std::string locale : {"fr_FR", "de-DE", "zh-Hant", "english"}) EXPECT_FALSE(backend->recognizer(locale)) << locale;
    EXPECT_FALSE(SystemSpeechRecognizerBackend::pocketsphinx(folder / "no-model")->recognizer("en_US")->isAvailable());
}

// Recognitions at the same time never share a decoder: each hears its own recording, whether one
// of them takes the kept model or all load their own.
class SystemSpeechRecognizerConcurrencyTest : public SystemSpeechRecognizerIntegrationTest {};

TEST_F(SystemSpeechRecognizerConcurrencyTest, RecognitionsAtOnceEachHearTheirOwn) {
    std::vector<Heard> atOnce = {{wav, "go forward ten meters"}};
    atOnce.insert(atOnce.end(), std::begin(readings), std::end(readings));
    std::vector<std::filesystem::path> files;
    for (const auto& heard : atOnce) files.push_back(heard.file);
    for (const bool modelKept : {false, true}) {
        auto recognizer = SystemSpeechRecognizerBackend::pocketsphinx()->recognizer("en_US");
        ASSERT_TRUE(recognizer);
        if (modelKept) {
            ASSERT_EQ(textOf(recognised(*recognizer, wav)), atOnce.front().text);
        }
        for (int round = 0; round < 2; ++round) {
            const auto callbacks = recognisedAtOnce(*recognizer, files);
            for (std::size_t i = 0; i < atOnce.size(); ++i) {
                EXPECT_EQ(textOf(callbacks[i]), atOnce[i].text) << atOnce[i].file << (modelKept ? " with a kept model" : "") << " round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace platform

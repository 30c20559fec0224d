#include <platform/SystemSpeechRecognizer.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace platform {
namespace {

using testing::TemporaryDirectory;

// The recording pocketsphinx's own tests decode, with what they expect of the US English model.
const std::filesystem::path goForward = "/usr/share/pocketsphinx/test/data/goforward.raw";

// The first callback of a recognition of the file.
SystemSpeechRecognizer::Callback recognised(SystemSpeechRecognizer& recognizer, const std::filesystem::path& file) {
    std::optional<SystemSpeechRecognizer::Callback> first;
    recognizer.recognitionTask(file, [&first](const SystemSpeechRecognizer::Callback& callback) {
        if (!first) first = callback;
    });
    QElapsedTimer waited;
    waited.start();
    while (!first && waited.elapsed() < 120'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!first) throw std::runtime_error("the recogniser never answered");
    return *first;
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

// A decoder takes tens of megabytes on a pool thread; a program that dictates all day must not keep
// them after each recognition.
TEST_F(SystemSpeechRecognizerIntegrationTest, ARecognitionGivesItsDecodersMemoryBack) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in its quarantine";
#else
    auto recognizer = SystemSpeechRecognizerBackend::pocketsphinx()->recognizer("en_US");
    ASSERT_TRUE(recognizer);
    const double before = residentMegabytes();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(std::holds_alternative<SystemSpeechRecognizer::Result>(recognised(*recognizer, wav)));
    EXPECT_LT(residentMegabytes() - before, 30.0);
#endif
}

TEST_F(SystemSpeechRecognizerIntegrationTest, OffersRecognisersOnlyWhereItCan) {
    const auto backend = SystemSpeechRecognizerBackend::pocketsphinx();
    for (const std::string locale : {"en_US", "en", "en-GB"}) EXPECT_TRUE(backend->recognizer(locale)) << locale;
    for (const std::string locale : {"fr_FR", "de-DE", "zh-Hant", "english"}) EXPECT_FALSE(backend->recognizer(locale)) << locale;
    EXPECT_FALSE(SystemSpeechRecognizerBackend::pocketsphinx(folder / "no-model")->recognizer("en_US")->isAvailable());
}

}  // namespace
}  // namespace platform

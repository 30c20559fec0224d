#include <tappelin/TappelinSound.h>
#include <tappelin/TappelinSoundEffects.h>

#include <mirelunestorage/StorageKeys.h>

#include <base/Resources.h>

#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/Testing.h>
#include <platform/ui/SoundEffectPlayer.h>
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

using mirelunestorage::StorageKeys;
using tappelin::TappelinSound;
namespace Effects = tappelin::TappelinSoundEffects;
namespace Sounds = tappelin::TappelinSounds;

// Runs the event loop for a while, as the program would while a click plays.
void serveEvents(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::vector<std::string> names(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.filename().string());
    return names;
}

class TappelinSoundEffectsTest : public ::testing::Test {
protected:
    TappelinSoundEffectsTest() {
        platform::ui::testing::ensureWidgetApplication();
        reset();
    }
    ~TappelinSoundEffectsTest() override { reset(); }
    static void reset() {
        StorageKeys.keyboardSoundEffect.reset();
        StorageKeys.keyboardSoundEffectsEnabled.reset();
    }

    platform::ui::testing::RecordingSoundEffectPlayer recorder;
};

TEST_F(TappelinSoundEffectsTest, TheStoredChoiceSelectsASoundAndAnythingElseTheFirst) {
    struct Case {
        std::optional<long long> stored;
        TappelinSound sound;
        const char* file;
    };
    const Case cases[] = {{std::nullopt, TappelinSound::sound1, "keyboard_1.wav"}, {3, TappelinSound::sound3, "keyboard_3.wav"},
                          {0, TappelinSound::sound1, "keyboard_1.wav"},            {5, TappelinSound::sound1, "keyboard_1.wav"},
                          {-1, TappelinSound::sound1, "keyboard_1.wav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.stored) {
            StorageKeys.keyboardSoundEffect.write(*c.stored);
        } else {
            StorageKeys.keyboardSoundEffect.reset();
        }
        EXPECT_EQ(Effects::selectedSound(), c.sound);
        EXPECT_TRUE(Effects::isEnabled());
        Effects::playSelected();
        ASSERT_FALSE(recorder.played().empty());
        EXPECT_EQ(recorder.played().back().filename(), c.file);
    }
    EXPECT_EQ(Sounds::fromRawValue(4), TappelinSound::sound4);
    EXPECT_EQ(Sounds::fromRawValue(0), std::nullopt);
    EXPECT_EQ(Sounds::allCases.size(), 4u);
    EXPECT_EQ(Sounds::fileName(TappelinSound::sound2), "keyboard_2");
}

TEST_F(TappelinSoundEffectsTest, TheSwitchSilencesKeyPressesButNotPreviews) {
    StorageKeys.keyboardSoundEffectsEnabled.write(false);
    EXPECT_FALSE(Effects::isEnabled());
    Effects::play(TappelinSound::sound2);
    Effects::playSelected();
    EXPECT_TRUE(recorder.played().empty());
    Effects::preview(TappelinSound::sound2);
    EXPECT_EQ(names(recorder.played()), std::vector<std::string>{"keyboard_2.wav"});

    StorageKeys.keyboardSoundEffectsEnabled.write(true);
    Effects::play(TappelinSound::sound4);
    Effects::play(TappelinSound::sound4);
    EXPECT_EQ(names(recorder.played()), (std::vector<std::string>{"keyboard_2.wav", "keyboard_4.wav", "keyboard_4.wav"}));
}

TEST(TappelinSoundsTest, TheFourClicksAreShortAndDistinct) {
    std::set<std::string> contents;
    for (TappelinSound sound : Sounds::allCases) {
        const auto file = base::Resources::path("Tappelin", Sounds::fileName(sound) + ".wav");
        ASSERT_TRUE(file);
        const auto stat = platform::testing::runCommand("sox " + file->string() + " -n stat");
        std::smatch length;
        ASSERT_TRUE(std::regex_search(stat.output, length, std::regex("Length \\(seconds\\):\\s+([0-9.]+)"))) << stat.output;
        EXPECT_LT(std::stod(length[1]), 0.3);
        std::ifstream stream(*file, std::ios::binary);
        contents.insert(std::string(std::istreambuf_iterator<char>(stream), {}));
    }
    EXPECT_EQ(contents.size(), 4u);
}

// The click plays to its end on a real audio server: recorded from a null sink's monitor.
TEST(TappelinSoundEffectsIntegrationTest, AKeyClickIsHeardOnTheSpeakers) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ScopedHome home;
    platform::testing::PrivatePulseAudio pulse;
    ASSERT_EQ(pulse.pactl("load-module module-null-sink sink_name=speakers").exitStatus, 0);
    ASSERT_EQ(pulse.pactl("set-default-sink speakers").exitStatus, 0);
    platform::testing::TemporaryDirectory folder;
    const auto recording = folder / "heard.raw";

    QProcess parec;
    parec.setStandardOutputFile(QString::fromStdString(recording.string()));
    parec.start("parec", {"--device=speakers.monitor", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=10"});
    ASSERT_TRUE(parec.waitForStarted());
    serveEvents(std::chrono::milliseconds(300));

    for (int press = 0; press < 3; ++press) Effects::preview(TappelinSound::sound3);
    serveEvents(std::chrono::milliseconds(3000));
    parec.terminate();
    ASSERT_TRUE(parec.waitForFinished());

    const auto stat = platform::testing::runCommand("sox -t raw -r 44100 -e signed -b 16 -c 1 " + recording.string() + " -n stat");
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(stat.output, peak, std::regex("Maximum amplitude:\\s+([0-9.]+)"))) << stat.output;
    EXPECT_GT(std::stod(peak[1]), 0.05) << stat.output;
}

}  // namespace

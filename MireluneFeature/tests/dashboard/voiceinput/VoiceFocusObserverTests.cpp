#include "VoiceRequestInputSupport.h"

#include <sonatra/engines/cantorel/CantorelSpeakerIsolator.h>
#include <sonatra/testing/FakeCantorelPackage.h>

#include <platform/testing/Testing.h>
#include <platform/testing/ThreadGate.h>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;
using sonatra::testing::FakeCantorelPackage;

// The fake package whose voice-activity calls each wait for one release, so the clock can move
// while a block is still with the isolator.
class HeldIsolatorPackage : public FakeCantorelPackage {
public:
    using FakeCantorelPackage::FakeCantorelPackage;
    std::shared_ptr<VADProcessor> makeVADProcessor(std::shared_ptr<VADModel> model) override {
        return std::make_shared<HeldProcessor>(FakeCantorelPackage::makeVADProcessor(std::move(model)), gate);
    }
    const std::shared_ptr<platform::testing::ThreadGate> gate = std::make_shared<platform::testing::ThreadGate>();
    bool holding = false;

private:
    class HeldProcessor : public VADProcessor {
    public:
        HeldProcessor(std::shared_ptr<VADProcessor> inner, std::shared_ptr<platform::testing::ThreadGate> gate) : inner_(std::move(inner)), gate_(std::move(gate)) {}
        std::vector<sonatra::CantorelPackage::VADEvent> process(const sonatra::CantorelPackage::Samples& samples) override {
            gate_->wait();
            return inner_->process(samples);
        }
        void reset() override { inner_->reset(); }

    private:
        std::shared_ptr<VADProcessor> inner_;
        std::shared_ptr<platform::testing::ThreadGate> gate_;
    };
};

struct IsolatorPackage {
    platform::testing::TemporaryDirectory hubCache;
    std::shared_ptr<HeldIsolatorPackage> package = std::make_shared<HeldIsolatorPackage>(hubCache.path());
};

// Voice focus over the speaker isolator of the fake engine package, which records every call.
class VoiceFocusObserverTest : public testing::VoiceRequestTest {
protected:
    explicit VoiceFocusObserverTest(std::shared_ptr<IsolatorPackage> fake = std::make_shared<IsolatorPackage>())
        : VoiceRequestTest([fake](testing::DashboardHarness& harness) { harness.environment().cantorelPackage = fake->package; }),
          fake_(std::move(fake)) {}

    void switches(bool voiceFocus, bool gating) {
        changeSettings([&](keelbase::SonatraSettings& settings) {
            settings.voiceFocusEnabled = voiceFocus;
            settings.voiceActivityDetectionGatingEnabled = gating;
        });
    }
    void startCapture() {
        dashboard.armSonatraCapture(VoiceCapturePurpose::transcription(), std::nullopt, "armed", VoiceCaptureInputSource::siriRemoteMicrophone);
        dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
    }
    void endCapture() {
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
    // A block whose isolator call is still on the isolator's queue while the clock moves on.
    void blockTaking(double seconds) {
        dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 2000));
        harness.scheduler.advance(platform::Duration{seconds});
        const keelbase::SonatraSettings& settings = dashboard.sonatraSettings();
        // Only a block that reaches the isolator takes a release, so none is left for the next.
        const bool observed = (settings.voiceFocusEnabled || settings.voiceActivityDetectionGatingEnabled) &&
                              !package().failVADLoad;
        if (!observed) {
            harness.settle();
            return;
        }
        // The isolator answers from its own thread: wait for the answer to be counted.
        const std::int64_t before = dashboard.voiceFocusCumulativeMs() + dashboard.vadGatingCumulativeMs();
        package().gate->pass();
        EXPECT_TRUE(platform::testing::eventually(
            [&] { return dashboard.voiceFocusCumulativeMs() + dashboard.vadGatingCumulativeMs() != before; }, [&] { harness.settle(); }))
            << "the isolator never answered";
    }
    HeldIsolatorPackage& package() { return *fake_->package; }
    std::size_t loads() { return package().calls->named("loadVAD").size(); }
    std::size_t calls(const std::string& name) { return package().calls->named(name).size(); }

private:
    std::shared_ptr<IsolatorPackage> fake_;
    // Opens before the dashboard goes, so a test that ends early leaves no call waiting on it.
    const platform::testing::ThreadGate::Opening opening_{*fake_->package->gate};
};

TEST_F(VoiceFocusObserverTest, WithThePackageVoiceFocusIsAvailable) { EXPECT_TRUE(dashboard.isVoiceFocusAvailable()); }

TEST_F(VoiceFocusObserverTest, TheSwitchesDecideWhichCounterGrows) {
    struct Case {
        const char* name;
        bool voiceFocus, gating;
    };
    const Case cases[] = {
        {"both off: no frame is observed", false, false},
        {"gating alone", false, true},
        {"focus alone", true, false},
        {"both", true, true},
    };
    // The isolator is made by the first observed frame; the times below are those of frames after it.
    switches(true, true);
    startCapture();
    blockTaking(0.01);
    endCapture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switches(c.voiceFocus, c.gating);
        startCapture();
        const std::size_t processedBefore = calls("vad.process");
        blockTaking(0.0205);
        blockTaking(0.0305);
        EXPECT_EQ(calls("vad.process") - processedBefore, c.voiceFocus || c.gating ? 2u : 0u);
        // 20.5 + 30.5 ms, each rounded down on its own.
        EXPECT_EQ(dashboard.voiceFocusCumulativeMs(), c.voiceFocus ? 50 : 0);
        EXPECT_EQ(dashboard.vadGatingCumulativeMs(), c.gating ? 50 : 0);
        EXPECT_EQ(dashboard.voiceFocusAcceptedFrames(), dashboard.sonatraCaptureFrames()) << "the observer removes no frame";
        EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 2u);
        endCapture();
    }
    EXPECT_EQ(loads(), 1u) << "one isolator for every capture";
}

TEST_F(VoiceFocusObserverTest, ANewCaptureResetsTheCountersAndTheIsolatorWithoutANewOne) {
    switches(true, true);
    startCapture();
    blockTaking(0.02);
    const auto isolator = dashboard.voiceFocusIsolator();
    ASSERT_NE(isolator, nullptr);
    endCapture();
    const std::size_t resetsBefore = calls("vad.reset");
    startCapture();
    EXPECT_EQ(dashboard.voiceFocusCumulativeMs(), 0);
    EXPECT_EQ(dashboard.vadGatingCumulativeMs(), 0);
    // The isolator resets on its own queue.
    EXPECT_TRUE(platform::testing::eventually([&] { return calls("vad.reset") > resetsBefore; }, [&] { harness.settle(); }));
    EXPECT_EQ(dashboard.voiceFocusIsolator(), isolator);
    EXPECT_EQ(loads(), 1u);
}

TEST_F(VoiceFocusObserverTest, BlocksReachTheCaptureBeforeTheIsolatorHasAnswered) {
    switches(true, false);
    startCapture();
    for (int block = 0; block < 5; ++block) dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 1000));
    EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 5u);  // the isolator's calls are still queued
    EXPECT_EQ(dashboard.voiceFocusAcceptedFrames().size(), 5u);
    package().gate->pass(5);
    harness.settle();
}

// Frames come every 20 ms: a creation that fails is not tried again by each of them, only by
// the next capture.
TEST_F(VoiceFocusObserverTest, AFailedCreationIsTriedAgainOnlyInTheNextCapture) {
    package().failVADLoad = true;
    switches(true, true);
    startCapture();
    for (int block = 0; block < 10; ++block) blockTaking(0.02);
    EXPECT_EQ(loads(), 1u);
    EXPECT_EQ(dashboard.voiceFocusIsolator(), nullptr);
    EXPECT_EQ(dashboard.voiceFocusCumulativeMs(), 0);
    endCapture();
    package().failVADLoad = false;
    startCapture();
    blockTaking(0.02);
    EXPECT_EQ(loads(), 2u);
    EXPECT_NE(dashboard.voiceFocusIsolator(), nullptr);
}

// Linux has no speaker-isolation package: the process's own set fails, and the capture goes on.
TEST(VoiceFocusObserverProcessTest, WithoutAPackageFramesPassUnobserved) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.voiceFocusEnabled = true;
    dashboard.set_sonatraSettings(settings);
    dashboard.armSonatraCapture(VoiceCapturePurpose::transcription(), std::nullopt, "armed", VoiceCaptureInputSource::siriRemoteMicrophone);
    dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
    for (int block = 0; block < 5; ++block) {
        dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
        harness.settle();
    }
    EXPECT_EQ(dashboard.voiceFocusIsolator(), nullptr);
    EXPECT_EQ(dashboard.voiceFocusCumulativeMs(), 0);
    EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 5u);
    EXPECT_FALSE(dashboard.isVoiceFocusAvailable()) << "the settings page shows the switch unavailable";
    EXPECT_TRUE(dashboard.sonatraSettings().voiceFocusEnabled) << "the stored choice is kept";
}

}  // namespace
}  // namespace mirelunefeature

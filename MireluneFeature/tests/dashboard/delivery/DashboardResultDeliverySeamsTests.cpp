#include "dashboard/delivery/DashboardResultDelivery.h"

#include <mirelunefeature/dashboard/DashboardMirrors.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;
using Strings = std::vector<std::string>;

// A delivery over nothing but its seams, each one writing what it was asked into `asked`; the
// program built without the desktop's text input has no input seam.
struct DeliveryWithoutDesktopInput {
    explicit DeliveryWithoutDesktopInput(bool typesOnKeyboard) {
        // A rewrite goes without asking.
        mirelunestorage::StorageKeys.transcriptionConfirmRewriteReplacement.write(false, *defaults);
        mirelunestorage::StorageKeys.simulateTyping.write(typesOnKeyboard, *defaults);
        mirrors.setTappelinActive(typesOnKeyboard);
        DashboardResultDelivery::Seams seams;
        seams.scheduler = &scheduler;
        seams.defaults = defaults.get();
        seams.mirrors = &mirrors;
        seams.resultPanel = &panel;
        seams.showResult = [this](mireluneoverlays::TranscriptionResultPresentation shown) {
            asked.push_back("show " + shown.text);
            panel.set_transcriptionResultPresentation(std::move(shown));
        };
        seams.dismissResult = [this] { asked.push_back("dismiss"); };
        seams.typeText = [this](const std::string& text, bool) { asked.push_back("type " + text); };
        seams.log = [this](Strings lines) { asked.insert(asked.end(), lines.begin(), lines.end()); };
        seams.forgetRewriteSource = [this] { asked.push_back("forget the rewrite source"); };
        seams.resultConfirmed = [this](platform::Duration) { asked.push_back("confirmed"); };
        delivery = std::make_unique<DashboardResultDelivery>(std::move(seams));
    }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    DashboardMirrors mirrors;
    mireluneoverlays::VoiceCaptureOverlayModel panel;
    Strings asked;
    std::unique_ptr<DashboardResultDelivery> delivery;
};

TEST(DashboardResultDeliverySeamsTest, WithoutTheDesktopsInputATextIsTypedShownOrOnlyClearsItsRewrite) {
    struct Case {
        const char* name;
        Mode mode;
        bool typesOnKeyboard;
        Strings asked;
    };
    const Case cases[] = {
        {"a transcription cannot be pasted, so it shows", Mode::transcription, false,
         {"show spoken", "Transcription ready; showing result overlay"}},
        {"the keyboard's typing needs no paste", Mode::transcription, true,
         {"type spoken", "Transcription inserted via typing simulation", "dismiss"}},
        {"a rewrite has nothing to write into", Mode::rewrite, false, {"forget the rewrite source", "dismiss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliveryWithoutDesktopInput fixture(c.typesOnKeyboard);
        fixture.delivery->setTarget(TextInputInjection::TargetApplication{42, "org.example.Editor"});
        fixture.delivery->presentTranscriptionResultIfNeeded(" spoken ", std::nullopt, std::nullopt, std::nullopt, c.mode, false);
        EXPECT_EQ(fixture.asked, c.asked);
    }
}

TEST(DashboardResultDeliverySeamsTest, ConfirmingTheShownResultWithoutTheDesktopsInputStillEndsIt) {
    DeliveryWithoutDesktopInput fixture(false);
    fixture.delivery->presentTranscriptionResultIfNeeded("spoken", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false);
    fixture.asked.clear();
    fixture.delivery->confirmCurrentTranscriptionResult();
    EXPECT_EQ(fixture.asked, (Strings{"confirmed", "dismiss"}));
    EXPECT_FALSE(fixture.delivery->injectTranscribedText("spoken"));
}

}  // namespace
}  // namespace mirelunefeature

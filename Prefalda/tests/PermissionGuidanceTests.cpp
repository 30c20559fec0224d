/*
 * Drives the static permission guidance calls against scripted services and checks what reaches
 * the microphone, the presenter and the workspace. A call either asks the system, hands the
 * presenter a pane with a program and an anchor rectangle, or opens an address. The services
 * record what they receive, so tests that loop over cases clear those records or compare counts. A
 * last test pins the titles and icons of the sidebar.
 */
#include <prefalda/MirelunePermissionGuidance.h>
#include <prefalda/PrefaldaNavigation.h>
#include <prefalda/testing/ScriptedPermissionServices.h>

#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using namespace prefalda;
using platform::MicrophoneAuthorization;

// The services member is built with the fixture, before gtest calls SetUp, so the scripted
// services exist before the widget application is ensured.
class PermissionGuidanceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }
    prefalda::testing::ScriptedPermissionServices services;
};

TEST_F(PermissionGuidanceTest, MicrophoneRequestAsksOnlyWhenUndecidedAndGuidesUnlessGranted) {
    struct Case {
        const char* name;
        MicrophoneAuthorization before;
        bool userAllows;
        PermissionStatus result;
        int asked;
        bool guided;
    };
    // Only notDetermined leads to a prompt. In the denied and restricted rows userAllows is true
    // yet the result stays negative, which shows that the scripted answer is never consulted
    // there. The value 7 matches no known state: it reports notDetermined but still does not ask,
    // and guides instead.
    const Case cases[] = {
        {"already granted", MicrophoneAuthorization::authorized, true, PermissionStatus::granted, 0, false},
        {"not determined, allowed", MicrophoneAuthorization::notDetermined, true, PermissionStatus::granted, 1, false},
        {"not determined, refused", MicrophoneAuthorization::notDetermined, false, PermissionStatus::denied, 1, true},
        {"denied", MicrophoneAuthorization::denied, true, PermissionStatus::denied, 0, true},
        {"restricted stays restricted", MicrophoneAuthorization::restricted, true, PermissionStatus::restricted, 0, true},
        {"a value the table does not know", MicrophoneAuthorization(7), true, PermissionStatus::notDetermined, 0, true},
    };
    services.pointer->setPointer({400, 300});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.presenter->requests.clear();
        services.microphone->setAuthorization(c.before);
        services.microphone->answerAccessRequests(c.userAllows);
        // The request counter runs on across the cases, so each case compares the difference and
        // not the total.
        const int askedBefore = services.microphone->accessRequestCount();
        EXPECT_EQ(platform::testing::run(MirelunePermissionGuidance::requestMicrophone()), c.result);
        EXPECT_EQ(services.microphone->accessRequestCount() - askedBefore, c.asked);
        if (c.guided) {
            ASSERT_EQ(services.presenter->requests.size(), 1u);
            EXPECT_EQ(services.presenter->requests[0].pane, PrivacyPane::microphone);
            // Without an anchor from the caller, a 32 by 32 square centred on the pointer is used:
            // 400 - 16 = 384 and 300 - 16 = 284.
            EXPECT_EQ(services.presenter->requests[0].anchor, QRectF(384, 284, 32, 32));
        } else {
            EXPECT_TRUE(services.presenter->requests.empty());
        }
    }
}

TEST_F(PermissionGuidanceTest, AnchorsSuggestedProgramAndTheSpeechAddress) {
    services.pointer->setPointer({100, 50});
    // No anchor here, so the pointer at (100, 50) gives the square at (84, 34). The next call
    // passes its own rectangle, which must arrive unchanged.
    MirelunePermissionGuidance::requestAccessibility(std::nullopt);
    MirelunePermissionGuidance::requestAccessibility(QRectF(10, 20, 30, 40));
    MirelunePermissionGuidance::openPrivacyPane(PermissionKind::microphone, QRectF(1, 2, 3, 4));
    MirelunePermissionGuidance::openPrivacyPane(PrivacyPane::accessibility, std::nullopt);
    MirelunePermissionGuidance::openPrivacyPane(PermissionKind::speechRecognition, QRectF(5, 5, 5, 5));

    const std::vector<std::string> program{QCoreApplication::applicationFilePath().toStdString()};
    using Request = prefalda::testing::RecordingGuidancePresenter::Request;
    // Five calls leave four requests, in call order: speech recognition has no guidance pane and
    // opens an address instead, so its rectangle turns up nowhere.
    EXPECT_EQ(services.presenter->requests, (std::vector<Request>{{PrivacyPane::accessibility, program, QRectF(84, 34, 32, 32)},
                                                                  {PrivacyPane::accessibility, program, QRectF(10, 20, 30, 40)},
                                                                  {PrivacyPane::microphone, program, QRectF(1, 2, 3, 4)},
                                                                  {PrivacyPane::accessibility, program, QRectF(84, 34, 32, 32)}}));
    EXPECT_EQ(services.workspace.openedURLs,
              std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security?Privacy_SpeechRecognition"});
    EXPECT_EQ(MirelunePermissionGuidance::suggestedApplications(), program);
    services.microphone->setAuthorization(MicrophoneAuthorization::restricted);
    EXPECT_EQ(MirelunePermissionGuidance::microphoneStatus(), PermissionStatus::restricted);
}

TEST(PrefaldaNavigationTest, SidebarEntries) {
    EXPECT_EQ(PrefaldaNavigation::generalTitle(), "General");
    EXPECT_EQ(std::string(PrefaldaNavigation::generalIcon), "gearshape");
    EXPECT_EQ(PrefaldaNavigation::aboutTitle(), "About");
    EXPECT_EQ(std::string(PrefaldaNavigation::aboutIcon), "info.circle");
    // Equal addresses show that the title is a reference to one stored string, so callers may keep
    // the reference between calls.
    EXPECT_EQ(&PrefaldaNavigation::generalTitle(), &PrefaldaNavigation::generalTitle());
}

}  // namespace

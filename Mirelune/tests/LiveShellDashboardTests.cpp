/*
 * Checks, inside the test process, that the shell's port and views made by makeLiveShellDashboard
 * and makeLiveShellViews act on the very dashboard they are given. The fixture holds one simulated
 * dashboard in a harness. Tests that need widgets ask views(), which builds them once, while the
 * others build a port of their own or pass both to an AppDelegate. Input goes in through menu
 * actions, button clicks or direct calls, harness.settle() lets the work it caused finish, and
 * then the dashboard, the widgets or the stored defaults are read. Scripted permissions and
 * simulated environment values have to be set before the part that reads them is made.
 */
#include <mirelune/AppDelegate.h>
#include <mirelune/LiveShell.h>
#include <mirelune/ShellDashboard.h>
#include <mirelune/ShellViews.h>
#include <mirelune/StatusBarController.h>
#include <mirelune/StatusPopover.h>

#include <mirelune/testing/ShellDoubles.h>

#include <mirelunefeature/popover/MireluneRootView.h>
#include <mirelunesettings/SettingsSection.h>
#include <mirelunesettings/SettingsView.h>
#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunestorage/StorageKeys.h>
#include <prefalda/AcknowledgmentsView.h>
#include <prefalda/AnalyticsConsentView.h>
#include <prefalda/OnboardingWidget.h>
#include <prefalda/testing/ScriptedPermissionServices.h>
#include <sonatrasettings/debugger/AIProviderModelDebuggerView.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>

#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/TextFit.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace mirelune {
namespace {

namespace fs = std::filesystem;
using prefalda::OnboardingStep;

// The widget application comes before the harness, which would make a plain one.
struct WidgetApplicationFirst {
    WidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

// Accepts the view itself or a descendant at any depth, because a factory may return the page
// directly or wrapped in a container. findChild searches recursively by default.
template <class Page>
bool holds(QWidget& view) {
    return qobject_cast<Page*>(&view) != nullptr || view.findChild<Page*>() != nullptr;
}

// The program's dashboard port and views over a dashboard of simulations.
class LiveShellDashboardTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the application exists before
    // anything that may create a widget and outlives all of them.
    WidgetApplicationFirst application;
    prefalda::testing::ScriptedPermissionServices permissions;
    mirelunefeature::testing::DashboardHarness harness;
    // Made at first use, so a test may change the dashboard's environment first.
    ShellViews& views() {
        if (!views_) views_ = makeLiveShellViews(harness.dashboard());
        return *views_;
    }

private:
    // Declared after the harness, so the views are destroyed while the dashboard they were made
    // from still exists.
    std::unique_ptr<ShellViews> views_;
};

// The status menu's keyboard line over the real dashboard: each choice shows or hides the
// keyboard, and the line is checked exactly while it is shown.
TEST_F(LiveShellDashboardTest, TheMenusKeyboardLineShowsAndHidesTheKeyboardAndSaysWhich) {
    // With the animations off, the window's visibility can be compared right after settle().
    harness.dashboard().set_isKeyboardAnimationsEnabled(false);
    const auto shell = makeLiveShellDashboard(harness.dashboard());
    mirelune::testing::ScriptedAlertPresenter alerts;
    StatusPopover popover(std::make_unique<QLabel>("Remote"));
    StatusBarController controller(popover, {}, *shell, *harness.defaults, StatusMenuActions(*shell, alerts, {}));
    // One full use of the menu: open it, find the line, compare its check mark, choose it and
    // close the menu. The ASSERT inside leaves only this lambda, so the loop below still makes its
    // own checks after a failure.
    const auto chooseTheKeyboardLine = [&](bool checkedBefore) {
        controller.handleStatusItemClick(TrayActivation::trigger, false);
        QAction* line = nullptr;
        // The line is looked up again at each opening and by its text, so nothing here depends on
        // its position or on an action kept from an earlier opening.
        for (QAction* action : controller.menu()->actions())
            if (action->text() == "On-Screen Keyboard") line = action;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->isChecked(), checkedBefore);
        line->trigger();
        // Triggering an action from code does not close the menu as a mouse click would, so it is
        // hidden here before the next opening.
        controller.menu()->hide();
        harness.settle();
    };
    // The mark seen at opening is the state before the choice: the first pass expects it unchecked
    // and the keyboard shown afterwards, the second expects it checked and the keyboard hidden,
    // the third is like the first.
    for (const bool shown : {true, false, true}) {
        chooseTheKeyboardLine(!shown);
        EXPECT_EQ(harness.dashboard().isTappelinActive(), shown);
        ASSERT_NE(harness.keyboardWindow, nullptr);
        EXPECT_EQ(harness.keyboardWindow->isVisible(), shown);
    }
    controller.handleStatusItemClick(TrayActivation::trigger, false);
    EXPECT_TRUE(harness.dashboard().isTappelinActive()) << "opening the menu leaves the keyboard shown";
    controller.menu()->hide();
}

// The menu's memory estimate and unload line reach the dashboard's own.
TEST_F(LiveShellDashboardTest, TheMemoryEstimateAndTheUnloadReachTheDashboard) {
    // The walk over the model folder fails on purpose, so the size expected below is the
    // descriptor's estimated download size and not one measured from files on this machine.
    harness.environment().modelFolderWalk = [](const fs::path&) -> std::vector<fs::path> { throw std::runtime_error("unreadable"); };
    const auto shell = makeLiveShellDashboard(harness.dashboard());
    harness.settle();

    // The last descriptor that is not system speech wins. Which one it is does not matter, since
    // the identifier and the expected size are both taken from it.
    std::optional<keelbase::LocalTranscriptionModelDescriptor> downloadable;
    for (const auto& descriptor : sonatra::TranscriptionProviderRegistry::localModelDescriptors())
        if (descriptor.artifactFormat != keelbase::LocalTranscriptionArtifactFormat::systemSpeech) downloadable = descriptor;
    ASSERT_TRUE(downloadable);

    struct Case {
        std::string modelID;
        // Empty means that no assessment at all is expected for this model.
        std::optional<std::uint64_t> fileSize;
    };
    for (const Case& c : {Case{downloadable->id, static_cast<std::uint64_t>(downloadable->estimatedDownloadBytes())},
                          Case{"apple-speech", std::nullopt}, Case{"no-such-model", std::nullopt}}) {
        const auto assessment = platform::testing::run(shell->localTranscriptionModelMemoryAssessment(c.modelID));
        EXPECT_EQ(assessment.has_value(), c.fileSize.has_value()) << c.modelID;
        // A failed EXPECT does not stop the test, so both optionals are checked again before they
        // are read.
        if (assessment && c.fileSize) {
            EXPECT_EQ(assessment->modelFileSizeBytes, *c.fileSize) << c.modelID;
        }
    }

    platform::testing::run(shell->unloadLocalModels());
    harness.settle();
    EXPECT_TRUE(shell->loadedLocalModelIDs().empty());
    // Compared with the dashboard's own text instead of a literal, so a change of the format does
    // not break this test.
    EXPECT_EQ(shell->loadedLocalModelsMemoryFormatted(), harness.dashboard().loadedLocalModelsMemoryFormatted());
}

TEST_F(LiveShellDashboardTest, EachViewIsItsRealPage) {
    struct Row {
        const char* view;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<bool(QWidget&)> isPage;
    };
    // Each factory runs inside the loop, so a view is destroyed before the next one is made. The
    // settings and root rows look further than the type: one checks the section that the deep link
    // selects, the other which dashboard the page shows.
    const Row rows[] = {
        {"onboarding", [&] { return views().makeOnboardingView([](bool) {}, [](OnboardingStep) {}); }, holds<prefalda::OnboardingWidget>},
        {"consent", [&] { return views().makeAnalyticsConsentView([] {}); }, holds<prefalda::AnalyticsConsentView>},
        {"acknowledgments", [&] { return views().makeAcknowledgmentsView(); }, holds<prefalda::AcknowledgmentsView>},
        {"settings", [&] { return views().makeSettingsView(keelbase::SettingsDeepLink::tappelin, {}); },
         [](QWidget& view) {
             // The settings view has to be the returned widget itself, not a child, because its
             // section is read through it.
             auto* settings = qobject_cast<mirelunesettings::SettingsView*>(&view);
             return settings && settings->viewModel().selectedSection() == mirelunesettings::SettingsSection::tappelin;
         }},
        {"sonatraDebugger", [&] { return views().makeSonatraDebuggerView(); }, holds<sonatrasettings::SonatraDebuggerView>},
        {"aiProviderModelDebugger", [&] { return views().makeAIProviderModelDebuggerView(); },
         holds<sonatrasettings::AIProviderModelDebuggerView>},
        {"root", [&] { return views().makeRootView(); },
         [&](QWidget& view) {
             // Addresses are compared, so a root view over another dashboard with equal contents
             // would fail.
             auto* root = qobject_cast<mirelunefeature::MireluneRootView*>(&view);
             return root && &root->viewModel().model() == &harness.dashboard();
         }},
    };
    for (const Row& row : rows) {
        const auto view = row.make();
        ASSERT_NE(view, nullptr) << row.view;
        EXPECT_TRUE(row.isPage(*view)) << row.view << " is a " << view->metaObject()->className();
    }
}

// Every window as the program opens it, at its size, each step of the assistant and each page of
// the settings window: no text is cut.
TEST_F(LiveShellDashboardTest, NoWindowCutsATextAtTheSizeItOpensAt) {
    // The permissions are granted before any window is made. The walk through the assistant below
    // uses click(), which does nothing on a disabled button.
    permissions.accessibility->trusted = true;
    permissions.speech->setAuthorization(platform::SpeechRecognizerAuthorizationStatus::authorized);
    harness.microphone->setAuthorization(platform::MicrophoneAuthorization::authorized);
    const auto shell = makeLiveShellDashboard(harness.dashboard());
    platform::testing::ScriptedWorkspace workspace;
    platform::testing::FixedDisplays displays{{platform::Rect{{0, 0}, {1920, 1080}}}, {platform::Rect{{0, 0}, {1920, 1080}}}};
    testing::RecordingAnalyticsSdk analytics;
    // The delegate uses the shell, the views and the doubles above, so it is declared last and
    // destroyed first.
    AppDelegate delegate(testing::windowsEnvironment(*harness.defaults, workspace, displays, *shell, views(), analytics));
    // Settling comes before measuring, so pending layout work is done at the window's opening
    // size. Each cut text is a failure of its own, so one run names all of them.
    const auto expectWhole = [&](QWidget* window, const std::string& name) {
        ASSERT_NE(window, nullptr) << name;
        harness.settle();
        for (const auto& text : platform::ui::testing::cutTexts(*window)) ADD_FAILURE() << name << ": \"" << text << "\" is cut";
    };

    delegate.presentAnalyticsConsentIfNeeded([] {});
    expectWhole(delegate.analyticsConsentWindow(), "consent");
    delegate.showAcknowledgements();
    expectWhole(delegate.acknowledgmentsWindow(), "acknowledgements");
    delegate.showSonatraDebugger();
    expectWhole(delegate.sonatraDebuggerWindow(), "speech debugger");
    delegate.showAIProviderModelDebugger();
    expectWhole(delegate.aiProviderModelDebuggerWindow(), "model debugger");

    delegate.showOnboarding();
    auto* assistant = delegate.onboardingWindow() ? delegate.onboardingWindow()->findChild<prefalda::OnboardingWidget*>() : nullptr;
    ASSERT_NE(assistant, nullptr);
    // The names only label failures; the click is what moves the assistant on. The visibility
    // check leaves out the click on a step that does not show the continue button.
    for (const char* step : {"welcome", "pairing", "finished"}) {
        expectWhole(delegate.onboardingWindow(), step);
        if (assistant->continueButton()->isVisible()) assistant->continueButton()->click();
    }

    delegate.showMainWindow(keelbase::SettingsDeepLink::general);
    auto* settings = qobject_cast<mirelunesettings::SettingsView*>(delegate.mainWindow());
    ASSERT_NE(settings, nullptr);
    // Goes through allCases(), so a section added there is measured without a change here.
    for (const auto section : mirelunesettings::SettingsSections::allCases()) {
        settings->viewModel().select(section);
        expectWhole(settings, mirelunesettings::SettingsSections::title(section));
    }
}

TEST_F(LiveShellDashboardTest, TheAssistantReportsEachStepAndItsFinishEndsThePresentation) {
    permissions.accessibility->trusted = true;
    permissions.speech->setAuthorization(platform::SpeechRecognizerAuthorizationStatus::authorized);
    harness.microphone->setAuthorization(platform::MicrophoneAuthorization::authorized);
    std::vector<bool> presented;
    std::vector<OnboardingStep> steps;
    const auto content = views().makeOnboardingView([&](bool isPresented) { presented.push_back(isPresented); },
                                                   [&](OnboardingStep step) { steps.push_back(step); });
    // The content has to be shown, because isVisible() is false for a child whose parent is not.
    // The size is the one the program's own setup window has.
    content->resize(900, 820);
    content->show();
    auto* assistant = content->findChild<prefalda::OnboardingWidget*>();
    ASSERT_NE(assistant, nullptr);
    ASSERT_TRUE(assistant->continueButton()->isEnabled());
    // Two clicks give three reports: the welcome step is reported without a click, then pairing
    // and the final step follow with one click each.
    assistant->continueButton()->click();
    assistant->continueButton()->click();
    ASSERT_TRUE(assistant->finishButton()->isVisible());
    // Walking through the steps must not end the presentation; the finish button alone does, with
    // a single false.
    EXPECT_TRUE(presented.empty());
    assistant->finishButton()->click();
    EXPECT_EQ(steps, (std::vector{OnboardingStep::welcome, OnboardingStep::pairSiriRemote, OnboardingStep::finished}));
    EXPECT_EQ(presented, std::vector<bool>{false});
    // Finishing is also stored, which is what keeps the assistant from opening at a later start.
    EXPECT_TRUE(mirelunestorage::StorageKeys.onboardingCompleted.read(*harness.defaults));
    harness.settle();
}

}  // namespace
}  // namespace mirelune

#include <mirelune/AppDelegate.h>
#include <mirelune/LiveShell.h>
#include <mirelune/ShellDashboard.h>
#include <mirelune/ShellViews.h>
#include <mirelune/testing/ShellDoubles.h>

#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunesettings/SettingsSection.h>
#include <mirelunesettings/SettingsView.h>
#include <prefalda/OnboardingWidget.h>
#include <prefalda/testing/ScriptedPermissionServices.h>

#include <base/NotificationCenter.h>
#include <platform/Displays.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/ManagedFrame.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

namespace mirelune {
namespace {

using namespace std::chrono_literals;
using platform::ui::testing::X11TestDisplay;
using prefalda::OnboardingStep;

struct ApplicationBeforeTheHarness {
    ApplicationBeforeTheHarness() { platform::ui::testing::ensureWidgetApplication(); }
};

// The client window that the window manager stacks above every other one.
std::string topmostWindow() {
    const std::string list = platform::testing::runCommand("xprop -root _NET_CLIENT_LIST_STACKING").output;
    const auto last = list.find_last_of("x");
    if (last == std::string::npos || last == 0) return {};
    return std::to_string(std::stoul(list.substr(last - 1), nullptr, 16));
}

std::string describe(const QRect& rect) {
    std::ostringstream text;
    text << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    return text.str();
}

// The program's windows on a laptop screen under openbox, opened by the program's delegate over
// the real views, the real desktop and the real displays.
class AppWindowsOnScreen : public ::testing::Test {
protected:
    // Every permission granted, so the assistant's Continue is open.
    AppWindowsOnScreen() {
        permissions_.accessibility->trusted = true;
        permissions_.speech->setAuthorization(platform::SpeechRecognizerAuthorizationStatus::authorized);
        harness_.microphone->setAuthorization(platform::MicrophoneAuthorization::authorized);
    }

    // Opened windows come to the front with the focus, and their frame, title bar included,
    // lies inside what the screen leaves to windows.
    void expectInFrontAndOnScreen(QWidget* window, const std::string& name) {
        ASSERT_NE(window, nullptr) << name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
        const QRect available = window->screen()->availableGeometry();
        const auto id = std::to_string(window->winId());
        const bool placed = X11TestDisplay::settles(
            [&] {
                const auto frame = platform::ui::testing::managedFrame(std::uint32_t(window->winId()));
                return frame && available.contains(*frame) && QApplication::activeWindow() == window && topmostWindow() == id;
            },
            30s);
        EXPECT_TRUE(placed) << name << ": the frame " << describe(platform::ui::testing::managedFrame(std::uint32_t(window->winId())).value_or(QRect()))
                            << " within " << describe(available) << ", active " << (QApplication::activeWindow() == window) << ", on top "
                            << (topmostWindow() == id);
        platform::ui::testing::saveScreenshot(*window, name);
    }

    // The About page's button, clicked as a person clicks it; the delegate hears its request as
    // the program's does.
    void clickAcknowledgementsOnTheAboutPage() {
        auto& center = base::NotificationCenter::defaultCenter();
        base::ObserverRegistration request(center,
                                           center.addObserver("Mirelune.ShowAcknowledgements", [this](const base::Notification&) { delegate.showAcknowledgements(); }));
        auto* settings = qobject_cast<mirelunesettings::SettingsView*>(delegate.mainWindow());
        ASSERT_NE(settings, nullptr);
        settings->viewModel().select(mirelunesettings::SettingsSection::about);
        QPushButton* button = nullptr;
        ASSERT_TRUE(X11TestDisplay::settles([&] {
            for (auto* candidate : settings->findChildren<QPushButton*>())
                if (candidate->isVisible() && candidate->text().contains("Acknowledg")) button = candidate;
            return button != nullptr;
        }));
        X11TestDisplay::click(*button, button->rect().center());
        ASSERT_TRUE(X11TestDisplay::settles([&] { return delegate.acknowledgmentsWindow() != nullptr; }, 30s));
        // One spelling: the button, the window's title and its heading.
        QWidget& window = *delegate.acknowledgmentsWindow();
        EXPECT_EQ(button->text(), window.windowTitle());
        for (auto* label : window.findChildren<QLabel*>())
            if (label->text().contains("cknowledg")) {
                EXPECT_EQ(label->text(), window.windowTitle());
            }
    }

    // Every window in turn, each from the one a person opens it from; the assistant's Return.
    void openEveryWindow() {
        delegate.showMainWindow(keelbase::SettingsDeepLink::general);
        expectInFrontAndOnScreen(delegate.mainWindow(), "settings");
        clickAcknowledgementsOnTheAboutPage();
        expectInFrontAndOnScreen(delegate.acknowledgmentsWindow(), "acknowledgements-over-settings");
        delegate.showSonatraDebugger();
        expectInFrontAndOnScreen(delegate.sonatraDebuggerWindow(), "speech-debugger");
        delegate.showAIProviderModelDebugger();
        expectInFrontAndOnScreen(delegate.aiProviderModelDebuggerWindow(), "model-debugger");
        delegate.showMainWindow(keelbase::SettingsDeepLink::general);
        expectInFrontAndOnScreen(delegate.mainWindow(), "settings-again");

        delegate.showOnboarding();
        QWidget* assistant = delegate.onboardingWindow();
        expectInFrontAndOnScreen(assistant, "assistant");
        auto* steps = assistant->findChild<prefalda::OnboardingWidget*>();
        ASSERT_NE(steps, nullptr);
        const QRect continueArea(steps->continueButton()->mapToGlobal(QPoint()), steps->continueButton()->size());
        EXPECT_TRUE(assistant->screen()->availableGeometry().contains(continueArea)) << "Continue at " << describe(continueArea);
        ASSERT_TRUE(X11TestDisplay::xdotool("key --clearmodifiers Return"));
        EXPECT_TRUE(X11TestDisplay::settles([&] { return steps->currentStepContent() != nullptr && steps->continueButton()->isVisible() &&
                                                     steps->backButton()->isVisible(); },
                                            30s))
            << "Return pressed Continue";
    }

    ApplicationBeforeTheHarness application_;
    prefalda::testing::ScriptedPermissionServices permissions_;
    mirelunefeature::testing::DashboardHarness harness_;
    std::unique_ptr<ShellDashboard> shell_ = makeLiveShellDashboard(harness_.dashboard());
    std::unique_ptr<ShellViews> views_ = makeLiveShellViews(harness_.dashboard());
    std::shared_ptr<platform::Displays> displays_ = platform::makeX11Displays();
    testing::RecordingAnalyticsSdk analytics_;
    AppDelegate delegate{testing::windowsEnvironment(*harness_.defaults, platform::ui::workspace(), *displays_, *shell_, *views_, analytics_)};
};

class AppWindowsOn1366x768 : public AppWindowsOnScreen {
public:
    static constexpr platform::testing::XServerSetup xServer{"1366x768x24", true};
};

class AppWindowsOn1280x720 : public AppWindowsOnScreen {
public:
    static constexpr platform::testing::XServerSetup xServer{"1280x720x24", true};
};

MIRELUNE_X_SERVER_TEST_F(AppWindowsIntegrationTest, AppWindowsOn1366x768, On1366x768EveryWindowFitsComesToTheFrontAndTheAssistantTakesReturn) {
    openEveryWindow();
}

MIRELUNE_X_SERVER_TEST_F(AppWindowsIntegrationTest, AppWindowsOn1280x720, On1280x720EveryWindowFitsComesToTheFrontAndTheAssistantTakesReturn) {
    openEveryWindow();
}

}  // namespace
}  // namespace mirelune

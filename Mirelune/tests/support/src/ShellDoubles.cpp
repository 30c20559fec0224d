#include <mirelune/testing/ShellDoubles.h>

#include <base/RawValues.h>

#include <QWidget>

#include <memory>

namespace mirelune::testing {

namespace {

// A bare QWidget without a layout has no valid size hint; this one reports a given size, for code
// that sizes a window by its content.
class SizedWidget final : public QWidget {
public:
    explicit SizedWidget(QSize size) : size_(size) {}
    QSize sizeHint() const override { return size_; }

private:
    QSize size_;
};

}  // namespace

// Counted before the answer is given, so an attempt without a configuration counts too.
bool RecordingAnalyticsSdk::configureFromResource() {
    ++configureCount;
    return hasConfiguration;
}

// Keeps the order of the events and repeats a screen viewed twice. A screen_view event without a
// text under screen_name throws instead of being passed over.
std::vector<std::string> RecordingAnalyticsSdk::screens() const {
    std::vector<std::string> names;
    for (const auto& event : events) {
        if (event.name == "screen_view") names.push_back(std::get<std::string>(event.parameters.at("screen_name")));
    }
    return names;
}

// Answers are used up from the front: with {1, 0} the first warning gets 1, the second 0, and the
// third, with none left, -1. The warning is recorded in either case.
int ScriptedAlertPresenter::runWarning(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) {
    shown.push_back({title, message, buttons});
    if (answers.empty()) return -1;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

// Recorded with an empty button list, which sets it apart from a warning with buttons, and takes
// none of the scripted answers.
void ScriptedAlertPresenter::showInformation(const std::string& title, const std::string& message) { shown.push_back({title, message, {}}); }

// The field holds the callback of the latest settings view only; making another view replaces it.
std::unique_ptr<QWidget> FixedShellViews::makeSettingsView(keelbase::SettingsDeepLink deepLink,
                                                           std::function<void(const std::string&)> onScreenViewed) {
    made.push_back("settings(" + std::string(base::rawValue(deepLink)) + ")");
    settingsScreenViewed = std::move(onScreenViewed);
    return std::make_unique<QWidget>();
}

std::unique_ptr<QWidget> FixedShellViews::makeOnboardingView(std::function<void(bool)> setPresented,
                                                             std::function<void(prefalda::OnboardingStep)> onScreenViewed) {
    made.push_back("onboarding");
    setOnboardingPresented = std::move(setPresented);
    onboardingScreenViewed = std::move(onScreenViewed);
    return std::make_unique<QWidget>();
}

std::unique_ptr<QWidget> FixedShellViews::makeAnalyticsConsentView(std::function<void()> onComplete) {
    made.push_back("consent");
    completeConsent = std::move(onComplete);
    return std::make_unique<SizedWidget>(consentSize);
}

std::unique_ptr<QWidget> FixedShellViews::makeSonatraDebuggerView() {
    made.push_back("sonatraDebugger");
    return std::make_unique<QWidget>();
}

std::unique_ptr<QWidget> FixedShellViews::makeAIProviderModelDebuggerView() {
    made.push_back("aiProviderModelDebugger");
    return std::make_unique<QWidget>();
}

std::unique_ptr<QWidget> FixedShellViews::makeAcknowledgmentsView() {
    made.push_back("acknowledgments");
    return std::make_unique<QWidget>();
}

std::unique_ptr<QWidget> FixedShellViews::makeRootView() {
    made.push_back("root");
    return std::make_unique<QWidget>();
}

// Shortcut monitoring and the download source's setup do nothing, the application names are fixed,
// and makeStatusBar stays empty, so a test that needs a status bar has to fill it in. Each updater
// made is a new ScriptedUpdater tied to the delegate that asked for it.
AppDelegateEnvironment windowsEnvironment(platform::UserDefaults& defaults, platform::Workspace& workspace, platform::Displays& displays,
                                          ShellDashboard& dashboard, ShellViews& views, AnalyticsSdk& analytics) {
    return {
        .defaults = defaults,
        .workspace = workspace,
        .displays = displays,
        .dashboard = dashboard,
        .views = views,
        .analytics = analytics,
        .makeUpdater = [](UpdaterDelegate& delegate) { return std::make_unique<ScriptedUpdater>(delegate); },
        .configureDownloadSourceEnvironment = [] {},
        .startGlobalShortcutMonitoring = [] {},
        .applicationNames = [] { return padquill::ApplicationNames{"Mirelune", "Mirelune"}; },
        .makeStatusBar = {},
    };
}

}  // namespace mirelune::testing

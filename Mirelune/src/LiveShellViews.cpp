#include <mirelune/LiveShell.h>
#include <mirelune/ShellViews.h>

#include <mirelunefeature/root/MireluneRootView.h>
#include <prefalda/AcknowledgmentsView.h>
#include <prefalda/AnalyticsConsentView.h>

#include <platform/UserDefaults.h>

#include <QWidget>

namespace mirelune {

namespace {

class LiveShellViews final : public ShellViews {
public:
    std::unique_ptr<QWidget> makeSettingsView(keelbase::SettingsDeepLink, std::function<void(const std::string&)>) override {
        return std::make_unique<QWidget>();
    }
    std::unique_ptr<QWidget> makeOnboardingView(std::function<void(bool)>, std::function<void(prefalda::OnboardingStep)>) override {
        return std::make_unique<QWidget>();
    }
    std::unique_ptr<QWidget> makeAnalyticsConsentView(std::function<void()> onComplete) override {
        return std::make_unique<prefalda::AnalyticsConsentView>(std::move(onComplete), platform::UserDefaults::standard());
    }
    std::unique_ptr<QWidget> makeSonatraDebuggerView() override { return std::make_unique<QWidget>(); }
    std::unique_ptr<QWidget> makeAIProviderModelDebuggerView() override { return std::make_unique<QWidget>(); }
    std::unique_ptr<QWidget> makeAcknowledgmentsView() override { return std::make_unique<prefalda::AcknowledgmentsView>(); }
    std::unique_ptr<QWidget> makeRootView() override { return std::make_unique<mirelunefeature::MireluneRootView>(); }
};

}  // namespace

std::unique_ptr<ShellViews> makeLiveShellViews() { return std::make_unique<LiveShellViews>(); }

}  // namespace mirelune

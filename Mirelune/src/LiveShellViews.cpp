#include <mirelune/LiveShell.h>
#include <mirelune/ShellViews.h>

#include "OnboardingWindowContent.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/settings/DashboardSettingsView.h>
#include <mirelunefeature/popover/MireluneRootView.h>
#include <prefalda/AcknowledgmentsView.h>
#include <prefalda/AnalyticsConsentView.h>
#include <sonatrasettings/debugger/AIProviderModelDebuggerView.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>

#include <platform/ui/ClipboardPasteboard.h>

#include <QWidget>

#include <functional>

namespace mirelune {

namespace {

using mirelunefeature::DashboardSettingsModel;
using mirelunefeature::MireluneDashboardModel;

// Every view over one dashboard and one settings model of it, both reached at the first view that
// needs them.
class LiveShellViews final : public ShellViews {
public:
    using ModelAccess = std::function<MireluneDashboardModel&()>;
    using SettingsModelAccess = std::function<DashboardSettingsModel&()>;
    // Without `settingsModel`, one of its own over the dashboard.
    explicit LiveShellViews(ModelAccess model, SettingsModelAccess settingsModel = {})
        : model_(std::move(model)), sharedSettingsModel_(std::move(settingsModel)) {}

    std::unique_ptr<QWidget> makeSettingsView(keelbase::SettingsDeepLink deepLink,
                                              std::function<void(const std::string&)> onScreenViewed) override {
        return mirelunefeature::makeSettingsView(model_(), settingsModel(), deepLink, std::move(onScreenViewed));
    }
    std::unique_ptr<QWidget> makeOnboardingView(std::function<void(bool)> setPresented,
                                                std::function<void(prefalda::OnboardingStep)> onScreenViewed) override {
        return std::make_unique<OnboardingWindowContent>(settingsModel(), std::move(setPresented), std::move(onScreenViewed), defaults());
    }
    std::unique_ptr<QWidget> makeAnalyticsConsentView(std::function<void()> onComplete) override {
        return std::make_unique<prefalda::AnalyticsConsentView>(std::move(onComplete), defaults());
    }
    std::unique_ptr<QWidget> makeSonatraDebuggerView() override {
        return std::make_unique<sonatrasettings::SonatraDebuggerView>(settingsModel(), pasteboard_, *model_().environment().scheduler);
    }
    std::unique_ptr<QWidget> makeAIProviderModelDebuggerView() override {
        return std::make_unique<sonatrasettings::AIProviderModelDebuggerView>(settingsModel());
    }
    std::unique_ptr<QWidget> makeAcknowledgmentsView() override { return std::make_unique<prefalda::AcknowledgmentsView>(); }
    std::unique_ptr<QWidget> makeRootView() override { return std::make_unique<mirelunefeature::MireluneRootView>(model_()); }

private:
    DashboardSettingsModel& settingsModel() {
        if (sharedSettingsModel_) return sharedSettingsModel_();
        if (!ownSettingsModel_) ownSettingsModel_ = std::make_unique<DashboardSettingsModel>(model_());
        return *ownSettingsModel_;
    }
    platform::UserDefaults& defaults() const { return *model_().environment().defaults; }

    ModelAccess model_;
    SettingsModelAccess sharedSettingsModel_;
    std::unique_ptr<DashboardSettingsModel> ownSettingsModel_;
    // The debugger's copy buttons write the desktop's clipboard.
    platform::ui::ClipboardPasteboard pasteboard_;
};

}  // namespace

std::unique_ptr<ShellViews> makeLiveShellViews() {
    return std::make_unique<LiveShellViews>([]() -> MireluneDashboardModel& { return MireluneDashboardModel::shared(); },
                                            []() -> DashboardSettingsModel& { return mirelunefeature::sharedDashboardSettingsModel(); });
}

std::unique_ptr<ShellViews> makeLiveShellViews(MireluneDashboardModel& model) {
    return std::make_unique<LiveShellViews>([&model]() -> MireluneDashboardModel& { return model; });
}

}  // namespace mirelune

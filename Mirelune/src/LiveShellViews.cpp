#include <mirelune/LiveShell.h>
#include <mirelune/ShellViews.h>

#include "OnboardingWindowContent.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/root/MireluneRootView.h>
#include <prefalda/AcknowledgmentsView.h>
#include <prefalda/AnalyticsConsentView.h>

#include <QWidget>

#include <functional>

namespace mirelune {

namespace {

using mirelunefeature::MireluneDashboardModel;

// Every view over one dashboard and one settings model of it, made at the first view that needs
// it and kept for the program's life.
class LiveShellViews final : public ShellViews {
public:
    using ModelAccess = std::function<MireluneDashboardModel&()>;
    explicit LiveShellViews(ModelAccess model) : model_(std::move(model)) {}

    std::unique_ptr<QWidget> makeSettingsView(keelbase::SettingsDeepLink, std::function<void(const std::string&)>) override {
        return std::make_unique<QWidget>();
    }
    std::unique_ptr<QWidget> makeOnboardingView(std::function<void(bool)> setPresented,
                                                std::function<void(prefalda::OnboardingStep)> onScreenViewed) override {
        return std::make_unique<OnboardingWindowContent>(settingsModel(), std::move(setPresented), std::move(onScreenViewed), defaults());
    }
    std::unique_ptr<QWidget> makeAnalyticsConsentView(std::function<void()> onComplete) override {
        return std::make_unique<prefalda::AnalyticsConsentView>(std::move(onComplete), defaults());
    }
    std::unique_ptr<QWidget> makeSonatraDebuggerView() override { return std::make_unique<QWidget>(); }
    std::unique_ptr<QWidget> makeAIProviderModelDebuggerView() override { return std::make_unique<QWidget>(); }
    std::unique_ptr<QWidget> makeAcknowledgmentsView() override { return std::make_unique<prefalda::AcknowledgmentsView>(); }
    std::unique_ptr<QWidget> makeRootView() override { return std::make_unique<mirelunefeature::MireluneRootView>(model_()); }

private:
    mirelunefeature::DashboardSettingsModel& settingsModel() {
        if (!settingsModel_) settingsModel_ = std::make_unique<mirelunefeature::DashboardSettingsModel>(model_());
        return *settingsModel_;
    }
    platform::UserDefaults& defaults() const { return *model_().environment().defaults; }

    ModelAccess model_;
    std::unique_ptr<mirelunefeature::DashboardSettingsModel> settingsModel_;
};

}  // namespace

std::unique_ptr<ShellViews> makeLiveShellViews() {
    return std::make_unique<LiveShellViews>([]() -> MireluneDashboardModel& { return MireluneDashboardModel::shared(); });
}

std::unique_ptr<ShellViews> makeLiveShellViews(MireluneDashboardModel& model) {
    return std::make_unique<LiveShellViews>([&model]() -> MireluneDashboardModel& { return model; });
}

}  // namespace mirelune

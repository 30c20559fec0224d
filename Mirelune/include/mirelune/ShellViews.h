#pragma once

#include <keelbase/presentation/SettingsDeepLink.h>
#include <prefalda/OnboardingStep.h>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace mirelune {

// The contents of the shell's windows and of the status popover. The program's come from the
// settings libraries over the shared dashboard (makeLiveShellViews()). Main thread.
class ShellViews {
public:
    virtual ~ShellViews() = default;

    virtual std::unique_ptr<QWidget> makeSettingsView(keelbase::SettingsDeepLink deepLink,
                                                      std::function<void(const std::string&)> onScreenViewed) = 0;
    // `setPresented(false)` is the assistant's completion.
    virtual std::unique_ptr<QWidget> makeOnboardingView(std::function<void(bool)> setPresented,
                                                        std::function<void(prefalda::OnboardingStep)> onScreenViewed) = 0;
    virtual std::unique_ptr<QWidget> makeAnalyticsConsentView(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<QWidget> makeSonatraDebuggerView() = 0;
    virtual std::unique_ptr<QWidget> makeAIProviderModelDebuggerView() = 0;
    virtual std::unique_ptr<QWidget> makeAcknowledgmentsView() = 0;
    virtual std::unique_ptr<QWidget> makeRootView() = 0;
};

}  // namespace mirelune

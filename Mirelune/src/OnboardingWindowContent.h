#pragma once

#include <prefalda/OnboardingView.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace prefalda {
class OnboardingWidget;
}

namespace mirelune {

// The setup assistant window's content: the assistant's state over the model and the widget that
// draws it, the widget made after the state and gone before it. `setPresented(false)` is the
// assistant's completion; the presentation always reads as shown. Main thread.
class OnboardingWindowContent final : public QWidget {
    Q_OBJECT

public:
    OnboardingWindowContent(prefalda::PrefaldaModelProtocol& model, std::function<void(bool)> setPresented,
                            std::function<void(prefalda::OnboardingStep)> onScreenViewed, platform::UserDefaults& defaults);
    ~OnboardingWindowContent() override;

private:
    std::unique_ptr<prefalda::OnboardingView> view_;
    prefalda::OnboardingWidget* widget_;
};

}  // namespace mirelune

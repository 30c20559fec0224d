#include "OnboardingWindowContent.h"

#include <prefalda/OnboardingWidget.h>

#include <QVBoxLayout>

namespace mirelune {

OnboardingWindowContent::OnboardingWindowContent(prefalda::PrefaldaModelProtocol& model, std::function<void(bool)> setPresented,
                                                 std::function<void(prefalda::OnboardingStep)> onScreenViewed,
                                                 platform::UserDefaults& defaults)
    : view_(std::make_unique<prefalda::OnboardingView>(
          model,
          platform::ui::Binding<bool>{[] { return true; }, [setPresented = std::move(setPresented)](const bool& value) { setPresented(value); }},
          std::move(onScreenViewed), defaults)),
      widget_(new prefalda::OnboardingWidget(*view_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget_);
}

// The widget reads the assistant's state until it is gone.
OnboardingWindowContent::~OnboardingWindowContent() { delete widget_; }

}  // namespace mirelune

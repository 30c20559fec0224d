#pragma once

#include <QToolButton>

namespace prefalda {

class SetupAssistantBadgeModel;

// A toolbar button that shows whether setup is complete (a green check) or not (an orange
// warning) and posts "Mirelune.ShowOnboarding" when pressed. The Accessibility trust is read at
// creation and again each time the program becomes active; the model's facts at every redraw.
// Main thread.
class SetupAssistantToolbarButton final : public QToolButton {
    Q_OBJECT

public:
    static constexpr const char* showOnboardingNotification = "Mirelune.ShowOnboarding";

    // A remote connected and Accessibility trusted, tested in this order; the optional installs
    // never keep the warning.
    static bool isSetupComplete(const SetupAssistantBadgeModel& model, bool isAccessibilityAllowed);

    explicit SetupAssistantToolbarButton(SetupAssistantBadgeModel& model, QWidget* parent = nullptr);

    bool isAccessibilityAllowed() const { return isAccessibilityAllowed_; }
    bool showsComplete() const { return showsComplete_; }
    void updateBadge();

protected:
    void changeEvent(QEvent* event) override;

private:
    SetupAssistantBadgeModel& model_;
    bool isAccessibilityAllowed_;
    bool showsComplete_ = false;
    bool drawn_ = false;  // the badge shows showsComplete_ in the current palette
};

}  // namespace prefalda

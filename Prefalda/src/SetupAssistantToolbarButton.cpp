#include <prefalda/SetupAssistantToolbarButton.h>

#include <prefalda/PermissionServices.h>
#include <prefalda/SetupAssistantBadgeModel.h>

#include "ApplicationActivation.h"
#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <platform/Accessibility.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Notifier.h>

#include <base/NotificationCenter.h>

#include <QEvent>
#include <QIcon>

namespace prefalda {

namespace {

bool isProcessTrusted() { return PermissionServices::current().accessibility->isProcessTrusted(); }

}  // namespace

bool SetupAssistantToolbarButton::isSetupComplete(const SetupAssistantBadgeModel& model, bool isAccessibilityAllowed) {
    // Only what the assistant calls required counts: it offers the virtual microphone and the
    // logging profile as optional, and Linux never reports the profile installed.
    return model.connectedDevice().has_value() && isAccessibilityAllowed;
}

SetupAssistantToolbarButton::SetupAssistantToolbarButton(SetupAssistantBadgeModel& model, QWidget* parent)
    : QToolButton(parent), model_(model), isAccessibilityAllowed_(isProcessTrusted()) {
    setText(QString::fromStdString(localized("Onboarding.SetupAssistantTitle")));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [] { base::NotificationCenter::defaultCenter().post(showOnboardingNotification); });
    connect(&model_.changes(), &platform::ui::Notifier::changed, this, &SetupAssistantToolbarButton::updateBadge);
    onApplicationActivation(this, [this] {
        isAccessibilityAllowed_ = isProcessTrusted();
        updateBadge();
    });
    updateBadge();
}

// The model changes at every capture snapshot; the badge is drawn again only when it changes.
void SetupAssistantToolbarButton::updateBadge() {
    const bool complete = isSetupComplete(model_, isAccessibilityAllowed_);
    if (drawn_ && complete == showsComplete_) return;
    showsComplete_ = complete;
    drawn_ = true;
    const auto scheme = permissioncolors::schemeOf(palette());
    setIcon(showsComplete_ ? platform::ui::Icons::icon("checkmark.circle", permissioncolors::green(scheme), 16, devicePixelRatioF())
                           : platform::ui::Icons::icon("exclamationmark.triangle", permissioncolors::orangeText(scheme), 16, devicePixelRatioF()));
}

void SetupAssistantToolbarButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        drawn_ = false;
        updateBadge();
    }
}

}  // namespace prefalda

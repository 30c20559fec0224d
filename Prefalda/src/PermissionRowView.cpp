/*
 * Derives what a permission row shows from its state: the badge or button at its trailing edge,
 * the tile icon and the texts. Nothing is cached, so the answers follow whatever state currently
 * holds.
 */
#include <prefalda/PermissionRowView.h>

#include "PrefaldaStrings.h"

namespace prefalda {

// The values are positional, so they must stay in the order of the struct's fields.
const PermissionRowMetrics PermissionRowMetrics::compact{12, 12, 10, 32, 18, 8, 2, 13, 11, 11, 10, 5, true};
const PermissionRowMetrics PermissionRowMetrics::regular{14, 16, 12, 40, 22, 10, 3, 14, 12, 12, 12, 6, false};

PermissionTrailingContent PermissionRowView::trailingContent() const {
    switch (state.status) {
    case PermissionStatus::denied:
    case PermissionStatus::restricted:
        // Once refused, primaryAction is ignored: a denied row offering both request and
        // openSettings shows the settings button, and one without a secondary action shows a plain
        // badge.
        return state.secondaryAction == PermissionAction::none ? PermissionTrailingContent::deniedBadge
                                                               : PermissionTrailingContent::settingsButton;
    case PermissionStatus::notDetermined:
        return state.primaryAction == PermissionAction::none ? PermissionTrailingContent::requiredBadge
                                                             : PermissionTrailingContent::grantButton;
    case PermissionStatus::granted: return PermissionTrailingContent::grantedBadge;
    }
    // Reached only by a value outside the enumerators.
    return PermissionTrailingContent::requiredBadge;
}

// A granted row gives up its own icon for the check mark.
std::string PermissionRowView::tileIcon() const { return state.isGranted() ? "checkmark.circle.fill" : state.icon; }

std::string PermissionRowView::statusText() const {
    switch (state.status) {
    case PermissionStatus::granted: return localized("Onboarding.PermissionsStatusGranted");
    case PermissionStatus::notDetermined: return localized("Onboarding.PermissionsStatusRequired");
    case PermissionStatus::denied:
    case PermissionStatus::restricted: return localized("Onboarding.PermissionsStatusDenied");
    }
    return {};
}

std::string PermissionRowView::grantButtonLabel() const {
    return state.isRequesting ? localized("Onboarding.PermissionsRequesting") : state.primaryActionLabel;
}

// An empty label falls back to the general wording, so the button never takes an empty label from
// the state.
std::string PermissionRowView::settingsButtonLabel() const {
    return state.secondaryActionLabel.empty() ? localized("Onboarding.PermissionsOpenSettingsButton") : state.secondaryActionLabel;
}

}  // namespace prefalda

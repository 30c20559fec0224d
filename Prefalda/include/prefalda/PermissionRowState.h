#pragma once

#include <prefalda/PermissionAction.h>
#include <prefalda/PermissionKind.h>
#include <prefalda/PermissionStatus.h>

#include <string>

namespace prefalda {

// One permission card; the texts are already localized. A list holds one row per kind.
struct PermissionRowState {
    PermissionKind id = PermissionKind::accessibility;
    std::string icon;  // symbol shown while not granted
    std::string title;
    std::string body;
    PermissionStatus status = PermissionStatus::notDetermined;
    std::string primaryActionLabel;
    PermissionAction primaryAction = PermissionAction::none;
    std::string secondaryActionLabel;  // empty: the default "open settings" caption
    PermissionAction secondaryAction = PermissionAction::none;
    bool isRequesting = false;

    bool isGranted() const { return status == PermissionStatus::granted; }
    friend bool operator==(const PermissionRowState&, const PermissionRowState&) = default;
};

}  // namespace prefalda

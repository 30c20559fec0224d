#include <platform/Workspace.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>

namespace platform {

std::optional<RunningApplication> Workspace::application(const base::Notification& notification) {
    if (!notification.userInfo || !notification.userInfo->is_object()) return std::nullopt;
    const auto found = notification.userInfo->find(applicationKey);
    if (found == notification.userInfo->end()) return std::nullopt;
    try {
        return base::decode<RunningApplication>(*found);
    } catch (const base::DecodingError&) {
        return std::nullopt;
    }
}

void Workspace::postDidActivate(base::NotificationCenter& center, const std::optional<RunningApplication>& application) {
    if (!application) {
        center.post(didActivateApplicationNotification);
        return;
    }
    center.post(didActivateApplicationNotification, base::Json{{applicationKey, base::encode(*application)}});
}

}  // namespace platform

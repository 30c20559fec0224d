#pragma once

#include <prefalda/PermissionKind.h>
#include <prefalda/PermissionRowState.h>
#include <prefalda/PermissionStatus.h>

#include <platform/Scheduler.h>
#include <platform/SystemSpeechRecognizer.h>
#include <platform/ui/Notifier.h>

#include <QObject>

#include <optional>
#include <vector>

namespace prefalda {

// The review sheet's state, made afresh each time ReviewPermissionsToolbarButton shows it: the
// microphone and speech statuses, refreshed on showing, every second on
// platform::Scheduler::shared() and whenever the program becomes active; one request of each kind
// at a time; the ways to the settings through the permission guidance. changes() fires after
// every change. Main thread; the speech answer may come from any thread and is handled here.
class PermissionsSheet final : public QObject {
    Q_OBJECT

public:
    static constexpr platform::Duration refreshInterval{1.0};

    PermissionsSheet();
    ~PermissionsSheet() override;

    platform::ui::Notifier& changes() { return changes_; }
    PermissionStatus microphoneStatus() const { return microphoneStatus_; }
    platform::SpeechRecognizerAuthorizationStatus speechStatus() const { return speechStatus_; }
    bool isRequestingMicrophone() const { return isRequestingMicrophone_; }
    bool isRequestingSpeech() const { return isRequestingSpeech_; }
    std::vector<PermissionRowState> rowStates() const;

    void appear();
    void disappear();
    void refresh();
    void handleAction(PermissionKind kind, bool secondary);

private:
    void scheduleRefresh();

    PermissionStatus microphoneStatus_ = PermissionStatus::notDetermined;
    platform::SpeechRecognizerAuthorizationStatus speechStatus_;
    bool isRequestingMicrophone_ = false;
    bool isRequestingSpeech_ = false;
    bool isShown_ = false;
    std::optional<platform::TimerHandle> refreshTimer_;
    platform::ui::Notifier changes_;
};

}  // namespace prefalda

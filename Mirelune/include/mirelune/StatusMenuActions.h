#pragma once

#include <mirelune/StatusMenuEntry.h>

#include <keelbase/presentation/SettingsDeepLink.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <string>

namespace platform {
class UserDefaults;
}

namespace mirelune {

class AlertPresenter;
class ShellDashboard;

// The settings-window operations and the quit that menu lines end in.
struct StatusMenuCommands {
    std::function<void()> openSettingsWindow;
    std::function<void(keelbase::SettingsDeepLink)> openSettingsWindowAt;
    std::function<void()> quit;
};

// Carries out a chosen menu line. A line without its represented object, or with a foreign one,
// does nothing. Main thread.
class StatusMenuActions {
public:
    StatusMenuActions(ShellDashboard& model, AlertPresenter& alerts, StatusMenuCommands commands);

    void perform(const StatusMenuEntry& entry);

    // Asks for the memory check first; a warning that the user does not pass with its second
    // button leaves the selection as it was.
    QCoro::Task<void> selectASRModel(std::string providerID);

private:
    void selectMicrophone(const std::optional<std::string>& uid);

    ShellDashboard& model_;
    AlertPresenter& alerts_;
    StatusMenuCommands commands_;
};

}  // namespace mirelune

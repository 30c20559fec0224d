#pragma once

#include <mirelune/StatusItemPlacement.h>
#include <mirelune/StatusMenuActions.h>
#include <mirelune/StatusMenuEntry.h>

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QSystemTrayIcon;

namespace platform {
class UserDefaults;
}

namespace mirelune {

class ShellDashboard;
class StatusPopover;

// The program's tray item: a plain click opens a fresh status menu built from the dashboard at
// that moment, a right click or a Control-click toggles the popover. Lives as long as the
// process. Main thread.
class StatusBarController final : public QObject {
    Q_OBJECT

public:
    StatusBarController(StatusPopover& popover, std::function<void()> onPopoverViewed, ShellDashboard& model,
                        const platform::UserDefaults& defaults, StatusMenuActions actions);
    ~StatusBarController() override;

    void handleStatusItemClick(TrayActivation activation, bool controlHeld);
    void showStatusMenu();
    void togglePopover();

    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    QMenu* menu() const { return menu_; }
    StatusPopover& popover() const { return popover_; }
    // Builds a Qt menu for the entries; each chosen line is carried out on the next turn.
    QMenu* makeMenu(const std::vector<StatusMenuEntry>& entries, QWidget* parent = nullptr);

private:
    // The remote symbol in the ink of the panel, again whenever the desktop turns light or dark.
    void showPanelIcon();
    QRect availableGeometry(QPoint near) const;
    std::optional<QRect> iconGeometry() const;

    StatusPopover& popover_;
    std::function<void()> onPopoverViewed_;
    ShellDashboard& model_;
    const platform::UserDefaults& defaults_;
    std::shared_ptr<StatusMenuActions> actions_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    QPointer<QMenu> menu_;
    PopoverReopenGate reopenGate_;
};

}  // namespace mirelune

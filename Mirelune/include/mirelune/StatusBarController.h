#pragma once

#include <mirelune/StatusItemPlacement.h>
#include <mirelune/StatusMenuActions.h>
#include <mirelune/StatusMenuEntry.h>

#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSystemTrayIcon;

namespace platform {
class UserDefaults;
}

namespace mirelune {

class ShellDashboard;
class StatusPopover;

// The program's tray item: a plain click opens a fresh status menu built from the dashboard at
// that moment, a right click or a Control-click toggles the popover. The item is made once the
// desktop shows tray items (platform::ui::SystemTray), at start or whenever a tray comes later;
// a start without one tells the person once how to get it on this desktop. Lives as long as the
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

    // Whether a tray shows the item now.
    bool showsItem() const;
    // Null until a tray shows it.
    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    QMenu* menu() const { return menu_; }
    StatusPopover& popover() const { return popover_; }
    // Builds a Qt menu for the entries; each chosen line is carried out on the next turn.
    QMenu* makeMenu(const std::vector<StatusMenuEntry>& entries, QWidget* parent = nullptr);
    // The status menu for a window's button, built afresh at each opening as a click on the item builds it.
    QMenu* makeWindowMenu();
    // What a start without a tray tells the person: how to get the item on `desktop` (the
    // desktop's XDG_CURRENT_DESKTOP).
    static std::string noTrayNotice(const std::string& desktop);

Q_SIGNALS:
    // A tray came or went.
    void trayChanged();

private:
    void showStatusItem();
    // The remote symbol in the ink that reads on the tray (StatusItemIcon::ink), read again when
    // the item has been placed, when the desktop turns light or dark, when a tray comes and at
    // each click on the item.
    void showPanelIcon();
    // showPanelIcon 0.5 s and 2 s from now, once a tray that took the item has placed and painted it.
    void showPanelIconOnceTrayPainted();
    void fillMenu(QMenu& menu, const std::vector<StatusMenuEntry>& entries);
    std::vector<StatusMenuEntry> currentEntries();
    QRect availableGeometry(QPoint near) const;
    std::optional<QRect> iconGeometry() const;

    StatusPopover& popover_;
    std::function<void()> onPopoverViewed_;
    ShellDashboard& model_;
    const platform::UserDefaults& defaults_;
    std::shared_ptr<StatusMenuActions> actions_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    std::optional<std::optional<QColor>> shownInk_;  // none before the first icon
    QPointer<QMenu> menu_;
    PopoverReopenGate reopenGate_;
};

}  // namespace mirelune

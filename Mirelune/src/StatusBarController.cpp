#include <mirelune/StatusBarController.h>

#include <mirelune/ShellDashboard.h>
#include <mirelune/StatusMenuModel.h>
#include <mirelune/StatusItemIcon.h>
#include <mirelune/StatusPopover.h>

#include <keyvarn/ModifierFlags.h>

#include <platform/DesktopNotice.h>
#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/SystemTray.h>

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include <optional>

namespace mirelune {

namespace {

double secondsNow() { return platform::Scheduler::shared().now().secondsSinceReferenceDate; }

const std::string onSymbol = "checkmark";

TrayActivation trayActivation(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Context: return TrayActivation::context;
    case QSystemTrayIcon::DoubleClick: return TrayActivation::doubleClick;
    case QSystemTrayIcon::Trigger: return TrayActivation::trigger;
    case QSystemTrayIcon::MiddleClick: return TrayActivation::middleClick;
    case QSystemTrayIcon::Unknown: return TrayActivation::unknown;
    }
    return TrayActivation::unknown;
}

// The key a menu key equivalent stands for when it is no character to type: the control
// characters of Return, Tab, Backspace and Escape, the space, and the private-use characters of
// the arrows and of F1 to F35.
std::optional<int> namedKey(char32_t equivalent) {
    switch (equivalent) {
    case U'\r': return Qt::Key_Return;
    case U'\t': return Qt::Key_Tab;
    case U' ': return Qt::Key_Space;
    case U'\b': return Qt::Key_Backspace;
    case U'\x1B': return Qt::Key_Escape;
    case U'\uF700': return Qt::Key_Up;
    case U'\uF701': return Qt::Key_Down;
    case U'\uF702': return Qt::Key_Left;
    case U'\uF703': return Qt::Key_Right;
    default: break;
    }
    if (equivalent >= U'\uF704' && equivalent <= U'\uF726') return Qt::Key_F1 + int(equivalent - U'\uF704');
    return std::nullopt;
}

// The stored modifiers as Qt's: Command is the Meta key, Option Alt.
QKeySequence keySequence(const StatusMenuShortcut& shortcut) {
    int modifiers = 0;
    if (shortcut.modifierMask & keyvarn::ModifierFlags::command) modifiers |= Qt::META;
    if (shortcut.modifierMask & keyvarn::ModifierFlags::option) modifiers |= Qt::ALT;
    if (shortcut.modifierMask & keyvarn::ModifierFlags::control) modifiers |= Qt::CTRL;
    if (shortcut.modifierMask & keyvarn::ModifierFlags::shift) modifiers |= Qt::SHIFT;
    const QString text = QString::fromStdString(shortcut.key);
    const QList<uint> characters = text.toUcs4();
    if (characters.size() == 1)
        if (const auto key = namedKey(characters.front())) return QKeySequence(QKeyCombination::fromCombined(*key | modifiers));
    const QKeySequence key(text.toUpper());
    if (key.isEmpty()) return {};
    return QKeySequence(QKeyCombination::fromCombined(key[0].toCombined() | modifiers));
}

}  // namespace

StatusBarController::StatusBarController(StatusPopover& popover, std::function<void()> onPopoverViewed, ShellDashboard& model,
                                         const platform::UserDefaults& defaults, StatusMenuActions actions)
    : popover_(popover),
      onPopoverViewed_(std::move(onPopoverViewed)),
      model_(model),
      defaults_(defaults),
      actions_(std::make_shared<StatusMenuActions>(std::move(actions))) {
    connect(&platform::ui::systemColorSchemeChanges(), &platform::ui::Notifier::changed, this, &StatusBarController::showPanelIcon);
    connect(&popover_, &StatusPopover::shown, this, [this] {
        popover_.configurePopoverWindow();
        if (onPopoverViewed_) onPopoverViewed_();
    });
    connect(&popover_, &StatusPopover::closed, this, [this](bool byOutsidePress) {
        if (byOutsidePress) reopenGate_.closedByOutsidePress(secondsNow());
    });
    connect(&platform::ui::SystemTray::changes(), &platform::ui::Notifier::changed, this, [this] {
        if (platform::ui::SystemTray::isAvailable() && !statusItem_) {
            showStatusItem();
        } else {
            showPanelIcon();
            showPanelIconOnceTrayPainted();  // a tray taking another's place
        }
        Q_EMIT trayChanged();
    });
    if (platform::ui::SystemTray::isAvailable()) {
        showStatusItem();
    } else {
        platform::showDesktopNotice(noTrayNotice(qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString()));
    }
}

StatusBarController::~StatusBarController() { delete menu_; }

// Qt settles once per process, at the first item it makes, whether items go to a status-notifier
// host or to an XEmbed tray, so the item waits for a tray to exist.
void StatusBarController::showStatusItem() {
    statusItem_ = std::make_unique<QSystemTrayIcon>();
    showPanelIcon();
    statusItem_->setToolTip(QString::fromStdString(platform::ui::localized("StatusBar.AccessibilityDescription")));
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        handleStatusItemClick(trayActivation(reason), QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
    statusItem_->show();
    showPanelIconOnceTrayPainted();
}

// A tray places the item, and paints behind it, a moment after it takes it; only then can its
// background be read.
void StatusBarController::showPanelIconOnceTrayPainted() {
    for (const double seconds : {0.5, 2.0}) {
        platform::Scheduler::shared().after(platform::Duration(seconds), [self = QPointer<StatusBarController>(this)] {
            if (self) self->showPanelIcon();
        });
    }
}

bool StatusBarController::showsItem() const { return statusItem_ && platform::ui::SystemTray::isAvailable(); }

std::string StatusBarController::noTrayNotice(const std::string& desktop) {
    const bool gnome = QString::fromStdString(desktop).split(':').contains("GNOME", Qt::CaseInsensitive);
    return platform::ui::localized(gnome ? "StatusBar.NoTrayOnGnome" : "StatusBar.NoTray");
}

void StatusBarController::handleStatusItemClick(TrayActivation activation, bool controlHeld) {
    showPanelIcon();  // the tray may have changed its colours since
    switch (StatusItemPlacement::classify(activation, controlHeld)) {
    case StatusItemClick::none: return;
    case StatusItemClick::menu:
        // The keyboard stays: the menu's line says it is shown and hides it.
        model_.releasePressedButtons();
        showStatusMenu();
        return;
    case StatusItemClick::popover: togglePopover(); return;
    }
}

void StatusBarController::togglePopover() {
    if (popover_.isVisible()) {
        popover_.closeOnPurpose();
        return;
    }
    if (!reopenGate_.allowsOpening(secondsNow())) return;
    model_.cleanupActivePressedStates();
    const QPoint pointer = QCursor::pos();
    popover_.showAt(StatusItemPlacement::anchor(iconGeometry(), pointer, availableGeometry(pointer), popover_.size()));
}

std::vector<StatusMenuEntry> StatusBarController::currentEntries() {
    model_.refreshAudioRoutes();
    model_.refreshLocalTranscriptionModelStates();
    return StatusMenuModel::build(model_, defaults_);
}

void StatusBarController::showStatusMenu() {
    delete menu_;
    menu_ = makeMenu(currentEntries());
    const QPoint pointer = QCursor::pos();
    menu_->popup(StatusItemPlacement::anchor(iconGeometry(), pointer, availableGeometry(pointer), menu_->sizeHint()));
}

void StatusBarController::showPanelIcon() {
    if (!statusItem_) return;
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const auto geometry = iconGeometry();
    const StatusItemIcon::Tray tray{platform::ui::SystemTray::symbolColor(),
                                    geometry ? platform::ui::SystemTray::backgroundBehind(*geometry) : std::nullopt};
    const std::optional<QColor> ink = StatusItemIcon::ink(tray, desktop.toStdString());
    if (shownInk_ && *shownInk_ == ink) return;
    shownInk_ = ink;
    statusItem_->setIcon(StatusItemIcon::make(ink));
}

QMenu* StatusBarController::makeMenu(const std::vector<StatusMenuEntry>& entries, QWidget* parent) {
    auto* menu = new QMenu(parent);
    fillMenu(*menu, entries);
    return menu;
}

QMenu* StatusBarController::makeWindowMenu() {
    auto* menu = new QMenu;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
        model_.releasePressedButtons();
        fillMenu(*menu, currentEntries());
    });
    return menu;
}

void StatusBarController::fillMenu(QMenu& target, const std::vector<StatusMenuEntry>& entries) {
    QMenu* menu = &target;
    for (const auto& entry : entries) {
        if (entry.isSeparator) {
            menu->addSeparator();
            continue;
        }
        // Qt's menus draw an item's image in its check column and then leave the check mark out, so
        // an item that is on shows the check mark there in place of its image.
        const std::string& symbol = entry.isOn ? onSymbol : entry.image;
        const QIcon icon = symbol.empty() ? QIcon() : platform::ui::Icons::icon(symbol, menu->palette().color(QPalette::WindowText), 16, 1);
        if (!entry.submenu.empty()) {
            QMenu* submenu = makeMenu(entry.submenu, menu);
            submenu->setTitle(QString::fromStdString(entry.title));
            submenu->setIcon(icon);
            menu->addMenu(submenu);
            continue;
        }
        QAction* action = menu->addAction(icon, QString::fromStdString(entry.title));
        action->setEnabled(entry.isEnabled);
        if (!entry.imageDescription.empty()) action->setToolTip(QString::fromStdString(entry.imageDescription));
        if (entry.isOn) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (entry.shortcut) {
            action->setShortcut(keySequence(*entry.shortcut));
            action->setShortcutVisibleInContextMenu(true);
        }
        connect(action, &QAction::triggered, this, [actions = std::weak_ptr(actions_), entry] {
            platform::postToMainThread([actions, entry] {
                if (const auto alive = actions.lock()) alive->perform(entry);
            });
        });
    }
}

std::optional<QRect> StatusBarController::iconGeometry() const {
    const QRect geometry = statusItem_->geometry();
    if (!geometry.isValid() || geometry.isEmpty()) return std::nullopt;
    return geometry;
}

QRect StatusBarController::availableGeometry(QPoint near) const {
    const QPoint at = iconGeometry() ? iconGeometry()->center() : near;
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

}  // namespace mirelune

#pragma once

#include <padquillsettings/ActionDropdownField.h>

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace keyvarn {
class KeyCaptureView;
class ShortcutCaptureFieldWidget;
}  // namespace keyvarn

namespace padquillsettings {

// The action menu's button: the bound action's label on the glass plate of ShortcutButtonStyle,
// 210 points wide, with the up-down chevron at its end.
class ActionMenuButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ActionMenuButton(QWidget* parent = nullptr);
    void setLabel(const ActionLabel& label);
    const ActionLabel& label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActionLabel label_;
    QHBoxLayout* content_;
    QHBoxLayout* row_;
};

// Paints an ActionDropdownField: the menu button, or the shortcut control 190 points wide while
// the action is a shortcut or one is being recorded, with the recorder's invisible widget behind
// it. The menu's actions are made from the model each time it opens. Call refresh() after the
// bound action changed elsewhere. Main thread.
class ActionDropdownFieldWidget final : public QWidget {
    Q_OBJECT

public:
    ActionDropdownFieldWidget(std::unique_ptr<ActionDropdownField> field, QWidget* parent = nullptr);
    ~ActionDropdownFieldWidget() override;

    ActionDropdownField& model() { return *field_; }
    void refresh();

    ActionMenuButton* menuButton() const { return menuButton_; }
    keyvarn::ShortcutCaptureFieldWidget* shortcutControl() const { return shortcutControl_; }
    keyvarn::KeyCaptureView* captureView() const { return captureView_; }
    // The open menu, or null.
    QMenu* menu() const { return menu_; }
    // Opens the menu under the button.
    void openMenu();

private:
    QMenu* buildMenu(const std::vector<ActionMenuEntry>& entries, QWidget* parent);

    std::unique_ptr<ActionDropdownField> field_;
    ActionMenuButton* menuButton_;
    keyvarn::ShortcutCaptureFieldWidget* shortcutControl_;
    keyvarn::KeyCaptureView* captureView_ = nullptr;
    QPointer<QMenu> menu_;
};

}  // namespace padquillsettings

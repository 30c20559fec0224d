#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QPushButton;
class QWidget;

namespace platform::ui {

// A warning that asks before something that cannot be undone: window-modal, deleted once
// closed, with the confirming (destructive) button and the cancelling one, which Escape
// presses. Made closed: the caller connects to the box, then opens it.
struct ConfirmationAlert {
    struct Texts {
        QString windowTitle;      // empty for none
        QString text;
        QString informativeText;  // empty for none
        QString confirm;
        QString cancel;
    };

    QMessageBox* box;
    QPushButton* confirm;
    QPushButton* cancel;
};

ConfirmationAlert confirmationAlert(const ConfirmationAlert::Texts& texts, QWidget* parent);
// The alert, opened: the confirming button runs `act` (on the parent's thread, while the parent
// lives); cancelling runs nothing.
QMessageBox* openConfirmation(const ConfirmationAlert::Texts& texts, QWidget* parent, std::function<void()> act);

}  // namespace platform::ui

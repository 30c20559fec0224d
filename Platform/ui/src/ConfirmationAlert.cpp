#include <platform/ui/ConfirmationAlert.h>

#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

ConfirmationAlert confirmationAlert(const ConfirmationAlert::Texts& texts, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Warning, texts.windowTitle, texts.text, QMessageBox::NoButton, parent);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!texts.informativeText.isEmpty()) box->setInformativeText(texts.informativeText);
    QPushButton* confirm = box->addButton(texts.confirm, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(texts.cancel, QMessageBox::RejectRole);
    box->setEscapeButton(cancel);
    return {box, confirm, cancel};
}

QMessageBox* openConfirmation(const ConfirmationAlert::Texts& texts, QWidget* parent, std::function<void()> act) {
    const auto alert = confirmationAlert(texts, parent);
    QObject::connect(alert.box, &QMessageBox::buttonClicked, parent, [confirm = alert.confirm, act = std::move(act)](QAbstractButton* clicked) {
        if (clicked == confirm) act();
    });
    alert.box->open();
    return alert.box;
}

}  // namespace platform::ui

#pragma once

#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QWidget;

namespace sonatrasettings {

// The coordinator's alert over a page: a window-modal message box while a warning is present,
// with Continue (destructive) and Cancel. Cancel, Escape, the close button and the page going
// away all answer false. Main thread.
class LocalModelMemoryWarningAlert final : public QObject {
    Q_OBJECT

public:
    LocalModelMemoryWarningAlert(std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator, QWidget& page);
    ~LocalModelMemoryWarningAlert() override;

    // The alert while it is shown.
    QMessageBox* messageBox() const { return box_; }
    QAbstractButton* continueButton() const;
    QAbstractButton* cancelButton() const;

private:
    void follow();
    void close();

    std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator_;
    QPointer<QWidget> page_;
    QPointer<QMessageBox> box_;
    QPointer<QAbstractButton> continue_;
    QPointer<QAbstractButton> cancel_;
    base::UUID shownID_;
};

// Attaches the coordinator's alert to `page`; the page owns it.
LocalModelMemoryWarningAlert* localModelMemoryWarning(std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator, QWidget& page);

}  // namespace sonatrasettings

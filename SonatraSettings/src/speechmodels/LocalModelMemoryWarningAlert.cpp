#include <sonatrasettings/speechmodels/LocalModelMemoryWarningAlert.h>

#include <platform/ui/ConfirmationAlert.h>

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace sonatrasettings {

LocalModelMemoryWarningAlert::LocalModelMemoryWarningAlert(std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator, QWidget& page)
    : QObject(&page), coordinator_(std::move(coordinator)), page_(&page) {
    connect(coordinator_.get(), &LocalModelMemoryWarningCoordinator::warningChanged, this, [this] { follow(); });
    follow();
}

LocalModelMemoryWarningAlert::~LocalModelMemoryWarningAlert() {
    // The page is going: a waiting request is answered false.
    delete std::exchange(box_, nullptr).data();
    if (coordinator_->warning()) coordinator_->resolve(false);
}

QAbstractButton* LocalModelMemoryWarningAlert::continueButton() const { return continue_; }
QAbstractButton* LocalModelMemoryWarningAlert::cancelButton() const { return cancel_; }

void LocalModelMemoryWarningAlert::follow() {
    const auto& warning = coordinator_->warning();
    if (!warning) {
        close();
        return;
    }
    if (box_ && shownID_ == warning->id) return;
    close();
    if (!page_) return;
    shownID_ = warning->id;
    const auto alert = platform::ui::confirmationAlert(
        {.windowTitle = QString::fromStdString(keelbase::LocalModelMemoryWarningText::title()),
         .text = QString::fromStdString(keelbase::LocalModelMemoryWarningText::message(warning->modelName, warning->assessment)),
         .confirm = QString::fromStdString(keelbase::LocalModelMemoryWarningText::continueButton()),
         .cancel = QString::fromStdString(keelbase::LocalModelMemoryWarningText::cancelButton())},
        page_->window());
    QMessageBox* box = alert.box;
    // A window of its own takes the page window's appearance.
    box->setAttribute(Qt::WA_WindowPropagation);
    box->setPalette(page_->window()->palette());
    continue_ = alert.confirm;
    cancel_ = alert.cancel;
    box->setDefaultButton(alert.cancel);
    box_ = box;
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box_ != box) return;
        const bool proceed = box->clickedButton() == continue_;
        box_ = nullptr;
        coordinator_->resolve(proceed);
    });
    box->open();
}

// Closing the box on the coordinator's word answers nothing: that request has its answer.
void LocalModelMemoryWarningAlert::close() {
    if (!box_) return;
    QMessageBox* box = box_;
    box_ = nullptr;
    box->close();
}

LocalModelMemoryWarningAlert* localModelMemoryWarning(std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator, QWidget& page) {
    return new LocalModelMemoryWarningAlert(std::move(coordinator), page);
}

}  // namespace sonatrasettings

#include <mirelune/StatusPopover.h>

#include <QVBoxLayout>

namespace mirelune {

StatusPopover::StatusPopover(std::unique_ptr<QWidget> content) : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setFixedSize(contentSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = content.release();
    content_->setParent(this);
    layout->addWidget(content_);
    configurePopoverWindow();
}

void StatusPopover::configurePopoverWindow() {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Changing a flag of a shown window makes a new one, so it is only ever added, before the first show.
    if (!windowFlags().testFlag(Qt::NoDropShadowWindowHint)) setWindowFlag(Qt::NoDropShadowWindowHint);
}

void StatusPopover::showAt(QPoint topLeft) {
    configurePopoverWindow();
    move(topLeft);
    show();
    configurePopoverWindow();
}

void StatusPopover::closeOnPurpose() {
    closingOnPurpose_ = true;
    hide();
    closingOnPurpose_ = false;
}

void StatusPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Q_EMIT shown();
}

void StatusPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT closed(!closingOnPurpose_);
}

}  // namespace mirelune

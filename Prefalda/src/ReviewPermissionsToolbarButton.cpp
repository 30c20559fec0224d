#include <prefalda/ReviewPermissionsToolbarButton.h>

#include <prefalda/PermissionsOverviewWidget.h>
#include <prefalda/PermissionsSheet.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <platform/ui/DividerLine.h>
#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace prefalda {

ReviewPermissionsToolbarButton::ReviewPermissionsToolbarButton(QWidget* parent) : QToolButton(parent) {
    setText(QString::fromStdString(localized("Onboarding.ReviewPermissionsButton")));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    updateIcon();
    connect(this, &QToolButton::clicked, this, &ReviewPermissionsToolbarButton::present);
}

ReviewPermissionsToolbarButton::~ReviewPermissionsToolbarButton() { dismiss(); }

void ReviewPermissionsToolbarButton::updateIcon() {
    setIcon(platform::ui::Icons::icon("lock.shield", palette().color(QPalette::ButtonText), 16, devicePixelRatioF()));
}

void ReviewPermissionsToolbarButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) updateIcon();
}

void ReviewPermissionsToolbarButton::present() {
    if (sheet_) return;
    dismiss();
    state_ = std::make_unique<PermissionsSheet>();
    sheet_ = new QDialog(window());
    sheet_->setWindowModality(Qt::WindowModal);
    sheet_->setWindowTitle(QString::fromStdString(localized("Onboarding.ReviewPermissionsButton")));
    sheet_->setFixedSize(sheetSize);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);

    auto* column = new QVBoxLayout(sheet_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    auto* title = new QLabel(sheet_->windowTitle());
    title->setFont(platform::ui::qFont(platform::ui::FontSpec::system(15, platform::ui::semiboldWeight)));
    header->addWidget(title);
    header->addStretch();
    auto* close = new QPushButton(QString::fromStdString(localized("Onboarding.FinishAndCloseButton")));
    close->setAutoDefault(false);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(platform::ui::dividerLine());
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* padded = new QVBoxLayout(content);
    padded->setContentsMargins(20, 20, 20, 20);
    cards_ = new PermissionsOverviewWidget;
    padded->addWidget(cards_);
    padded->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(close, &QPushButton::clicked, sheet_, &QDialog::reject);
    connect(sheet_, &QDialog::finished, this, [this] { dismiss(); });
    connect(&state_->changes(), &platform::ui::Notifier::changed, this, &ReviewPermissionsToolbarButton::showRows);
    state_->appear();
    showRows();
    sheet_->show();
}

void ReviewPermissionsToolbarButton::showRows() {
    if (!state_ || !cards_) return;
    PermissionsOverviewView view;
    view.mode = PermissionsOverviewView::Mode::dashboard;
    view.rows = state_->rowStates();
    view.onPrimaryAction = [this](PermissionKind kind) { state_->handleAction(kind, false); };
    view.onSecondaryAction = [this](PermissionKind kind) { state_->handleAction(kind, true); };
    cards_->setView(std::move(view));
}

void ReviewPermissionsToolbarButton::dismiss() {
    if (state_) state_->disappear();
    state_.reset();
    cards_ = nullptr;
    if (!sheet_) return;
    QDialog* closing = sheet_;
    sheet_ = nullptr;
    closing->disconnect(this);
    closing->hide();
    closing->deleteLater();
}

}  // namespace prefalda

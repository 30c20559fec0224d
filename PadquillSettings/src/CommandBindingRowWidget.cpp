/*
 * Shows one command as a card with a checkbox for its original action, a symbol and title, and an
 * action picker. The row object supplies the values and bindings; refresh() copies them into the
 * widgets, and setRow() puts in another row and then refreshes. The checkbox writes through the
 * row's binding, and hovering is passed on to the row's callback.
 */
#include <padquillsettings/CommandBindingRowWidget.h>

#include "SymbolView.h"

#include <padquillsettings/ActionDropdownFieldWidget.h>

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/Paint.h>

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace padquillsettings {

namespace {

using platform::ui::FontSpec;

}  // namespace

// The initialisers depend on one another: title_ reads row_ and label_, and opacity_ takes label_
// as parent, so the members have to be declared in a fitting order.
CommandBindingRowWidget::CommandBindingRowWidget(CommandBindingRow row, keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), sources_(std::move(sources)), checkBox_(new QCheckBox(this)), label_(new QWidget(this)),
      title_(new platform::ui::ElidedLabel(QString::fromStdString(row_.title()), Qt::ElideRight, label_)), opacity_(new QGraphicsOpacityEffect(label_)) {
    auto* layout = new QHBoxLayout(this);
    const int horizontal = static_cast<int>(CommandBindingRow::horizontalInset);
    const int vertical = static_cast<int>(CommandBindingRow::verticalInset);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);

    checkBox_->setToolTip(CommandBindingRow::nativeBehaviourTooltip);
    checkBox_->setAccessibleName(QString::fromStdString(row_.title()));
    // clicked comes from the user's action and not from setChecked(), so refresh() can set the box
    // without writing back to the store.
    connect(checkBox_, &QCheckBox::clicked, this, [this](bool checked) { row_.nativeBehaviour().set(checked); });
    layout->addWidget(checkBox_);

    auto* labelRow = new QHBoxLayout(label_);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(static_cast<int>(CommandBindingRow::labelSpacing));
    auto* symbol = new SymbolView({row_.iconName}, CommandBindingRow::symbolSize, label_);
    auto* symbolFrame = new QHBoxLayout;
    symbolFrame->setContentsMargins(0, 0, 0, 0);
    symbolFrame->addWidget(symbol, 0, Qt::AlignCenter);
    auto* frame = new QWidget(label_);
    frame->setLayout(symbolFrame);
    // A fixed width for symbols of any shape makes the titles line up from row to row.
    frame->setFixedWidth(static_cast<int>(CommandBindingRow::symbolFrameWidth));
    labelRow->addWidget(frame);
    title_->setFont(platform::ui::qFont(FontSpec::system(CommandBindingRow::titleSize, platform::ui::mediumWeight)));
    labelRow->addWidget(title_, 1);
    // The effect covers the symbol and title together; the checkbox and picker lie outside label_
    // and are not dimmed.
    label_->setGraphicsEffect(opacity_);
    layout->addWidget(label_, 1);

    makeField();
    layout->addWidget(field_);
    refresh();
}

// Reads row_, so setRow() has to store the new row before calling this. sources_ is passed as a
// copy because a later call needs it again.
void CommandBindingRowWidget::makeField() {
    auto field = std::make_unique<ActionDropdownField>(row_.command, row_.appBundleID, row_.action(), row_.prompts, *row_.bindingManager, sources_);
    field_ = new ActionDropdownFieldWidget(std::move(field), this);
}

void CommandBindingRowWidget::setRow(CommandBindingRow row) {
    // The comparison has to run before row_ is overwritten. If just the prompts or the hover state
    // differ, the field is kept, along with any recording in progress.
    const bool sameField = row.command == row_.command && row.appBundleID == row_.appBundleID && row.bindingManager == row_.bindingManager;
    row_ = std::move(row);
    if (!sameField) {
        // Another profile is another field, with its recording state starting over.
        auto* old = field_;
        makeField();
        // replaceWidget() returns the old layout item for the caller to free. The old widget stays
        // a child of this one, so it is hidden and deleted separately.
        delete layout()->replaceWidget(old, field_);
        old->hide();
        old->deleteLater();
    } else {
        field_->model().prompts = row_.prompts;
    }
    refresh();
}

void CommandBindingRowWidget::refresh() {
    const bool enabled = row_.nativeBehaviour().get();
    checkBox_->setChecked(enabled);
    opacity_->setOpacity(row_.labelOpacity());
    // The constructor makes title_ an ElidedLabel, which is what allows this cast.
    static_cast<platform::ui::ElidedLabel*>(title_)->setFullText(QString::fromStdString(row_.title()));
    field_->refresh();
    // The card's fill and stroke depend on the row, and this widget paints them itself, so it has
    // to ask for a repaint.
    update();
}

double CommandBindingRowWidget::labelOpacity() const { return opacity_->opacity(); }

void CommandBindingRowWidget::paintEvent(QPaintEvent*) {
    namespace Paint = platform::ui::Paint;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the whole outline visible: in a widget 100 wide the path runs from 0.5 to
    // 99.5, and a stroke of 1 centred on it covers 0 to 100.
    const QPainterPath card = Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CommandBindingRow::cornerRadius);
    painter.fillPath(card, Paint::ink(palette(), row_.fillOpacity()));
    Paint::strokeCentred(painter, card, Paint::ink(palette(), row_.strokeOpacity()), 1);
}

void CommandBindingRowWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The callback is optional, and calling an empty one would fail.
    if (row_.onHover) row_.onHover(true);
}

void CommandBindingRowWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (row_.onHover) row_.onHover(false);
}

}  // namespace padquillsettings

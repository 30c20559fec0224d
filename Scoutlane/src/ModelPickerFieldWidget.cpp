/*
 * Paints the picker field and opens the model search panel in a popover beneath it. Text, widths
 * and the presented state come from the field model, while this widget adds the provider icon, the
 * hover animation and the popover. A press marks the search as presented and then builds a new
 * popover and panel. Choosing a model runs the field's own callback first and closes the popover
 * afterwards.
 */
#include <scoutlane/ModelPickerFieldWidget.h>

#include "ProviderIcon.h"

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QPainter>

#include <cmath>

namespace scoutlane {

// Each step of the hover animation asks for a repaint. The defaults and the scheduler are not used
// here but passed on to each panel opened later.
ModelPickerFieldWidget::ModelPickerFieldWidget(ModelPickerField field, ProviderIconFunction providerIcon,
                                               platform::UserDefaults& defaults, platform::Scheduler& scheduler,
                                               QWidget* parent)
    : QWidget(parent),
      field_(std::move(field)),
      providerIcon_(std::move(providerIcon)),
      defaults_(defaults),
      scheduler_(scheduler),
      hover_(0, [this](const double&) { update(); }) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const QString tip = QString::fromStdString(platform::ui::localized("Search models"));
    setToolTip(tip);
    setAccessibleName(tip);
    // Without a provider or an icon function no icon is made, and the function itself may return
    // null.
    if (field_.providerID() && providerIcon_) {
        icon_ = providerIcon_(*field_.providerID());
        if (icon_) {
            const int column = static_cast<int>(ModelPickerField::logoWidth);
            placeProviderIcon(*icon_, *this, QRect(0, 0, column, static_cast<int>(ModelPickerField::height)));
        }
    }
    // The size is fixed once, from the text the field holds at construction.
    setFixedSize(sizeHint());
}

QSize ModelPickerFieldWidget::sizeHint() const {
    // Rounded up so that the divider and magnifier, placed after the text part, are not cut at the
    // right edge.
    return {static_cast<int>(std::ceil(field_.width())), static_cast<int>(ModelPickerField::height)};
}

void ModelPickerFieldWidget::paintEvent(QPaintEvent*) {
    using platform::ui::SemanticColors::primary;
    using platform::ui::SemanticColors::secondary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const auto shape = platform::ui::Paint::roundedRect(bounds, 8);
    // The model gives plain RGB without alpha; fromRgb ignores the alpha part, so the fill is
    // opaque.
    painter.fillPath(shape, QColor::fromRgb(ModelPickerField::backgroundColor(platform::ui::colorScheme(*this))));
    // Stands in for the provider icon when no provider is set: a 20 × 20 square, 5 in from the
    // left and top.
    if (!field_.providerID()) painter.fillPath(platform::ui::Paint::roundedRect(QRectF(5, 5, 20, 20), 5), secondary(*this, 0.22));
    const double textWidth = field_.textFieldWidth();
    painter.setFont(platform::ui::qFont(ModelPickerField::textFieldFont()));
    painter.setPen(field_.showsPlaceholder() ? secondary(*this) : primary(*this));
    // The text keeps 8 free on each side of its part, hence the 16 taken off the width. Its start,
    // like the divider's, must add up from the same widths the field's total uses.
    painter.drawText(QRectF(ModelPickerField::logoWidth + 8, 0, textWidth - 16, height()), Qt::AlignCenter,
                     QString::fromStdString(field_.shownText()));
    const double dividerX = ModelPickerField::logoWidth + textWidth;
    painter.fillRect(QRectF(dividerX, 6, ModelPickerField::dividerWidth, 18), primary(*this, 0.08));
    platform::ui::Icons::draw(painter, "magnifyingglass", QRectF(dividerX + 1 + 10, 9.5, 11, 11), secondary(*this),
                              platform::ui::semiboldWeight);
    // Drawn last so that the border lies over the background and the divider.
    platform::ui::Paint::strokeInside(painter, shape, primary(*this, borderOpacity()), 0.8);
}

void ModelPickerFieldWidget::mousePressEvent(QMouseEvent*) {
    // The field is marked before the popover is built, because the popover reads its presented
    // state from the field.
    field_.click();
    present();
}

void ModelPickerFieldWidget::enterEvent(QEnterEvent*) { setHovered(true); }

void ModelPickerFieldWidget::leaveEvent(QEvent*) { setHovered(false); }

void ModelPickerFieldWidget::setHovered(bool hovered) {
    hovered_ = hovered;
    // Heads for the new end value on each change, so the border fades between its two opacities
    // instead of jumping.
    hover_.animate(hovered ? 1 : 0, ModelPickerField::hoverAnimation());
}

void ModelPickerFieldWidget::present() {
    if (popover_) popover_->close();
    // The popover keeps no presented state of its own in this binding: it reads the field's, and
    // writes go back as a click or a dismissal. Both functions hold this widget, which must
    // outlive their use.
    popover_ = new platform::ui::Popover(*this, platform::ui::Popover::Edge::bottom,
                                         {[this] { return field_.isSearchPresented(); },
                                          [this](const bool& presented) { presented ? field_.click() : field_.dismiss(); }});
    auto inputs = field_.panelInputs();
    // Wraps the field's callback, which is copied into the lambda before the member is replaced;
    // calling inputs.onSelect from inside would not reach the original.
    inputs.onSelect = [this, onSelect = inputs.onSelect](const keelbase::AIModelReference& model) {
        onSelect(model);
        // The field's callback has already cleared the presented state by now, so a choice closes
        // the popover, if it still exists.
        if (!field_.isSearchPresented() && popover_) popover_->close();
    };
    panel_ = new ModelSearchPanelWidget(std::move(inputs), providerIcon_, defaults_, scheduler_);
    // The panel fills whatever size its host gives it, so the size is fixed here, before it
    // becomes the popover's content.
    panel_->setFixedSize(static_cast<int>(ModelPickerField::panelWidth), static_cast<int>(ModelPickerField::panelHeight));
    popover_->setContent(panel_);
    // Shown last, once the popover has its content and the content its size.
    popover_->present();
}

}  // namespace scoutlane

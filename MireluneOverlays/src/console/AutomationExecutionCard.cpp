/*
 * Common frame for execution cards: a painted background, a header on top and an optional preview
 * beneath it. Subclasses reach the header and layout to add their own content, and the expand
 * action is a callback handed to the header.
 */
#include <mireluneoverlays/console/AutomationExecutionCard.h>

#include "AutomationCardHeader.h"
#include "AutomationCardParts.h"
#include "AutomationTextView.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mireluneoverlays {

AutomationExecutionCard::AutomationExecutionCard(std::function<void()> toggleExpand, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), header_(new AutomationCardHeader(this)) {
    const int padding = int(AutomationCardParts::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(int(AutomationCardParts::spacing));
    layout_->addWidget(header_);
    header_->setToggle(std::move(toggleExpand));
}

void AutomationExecutionCard::setToggleExpand(std::function<void()> toggleExpand) { header_->setToggle(std::move(toggleExpand)); }

// Replaces the preview instead of editing it, and an empty optional simply removes it. The new
// widget is appended to the layout, so anything meant to sit below it has to be added afterwards.
void AutomationExecutionCard::showPreview(const std::optional<std::string>& preview, const platform::ui::FontSpec& font) {
    delete preview_;
    preview_ = nullptr;
    if (!preview) return;
    preview_ = new AutomationTextView(font, AutomationConsoleTone::secondary(0.76), 2, this);
    preview_->setText(*preview);
    layout_->addWidget(preview_);
}

void AutomationExecutionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    AutomationCardParts::paintBackground(painter, QRectF(rect()), palette());
}

}  // namespace mireluneoverlays

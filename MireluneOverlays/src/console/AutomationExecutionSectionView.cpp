#include <mireluneoverlays/console/AutomationExecutionSectionView.h>

#include "AutomationCardHeader.h"
#include "AutomationCardParts.h"
#include "AutomationTextView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace mireluneoverlays {

AutomationExecutionSectionView::AutomationExecutionSectionView(AutomationExecutionSectionViewModel model, std::function<void()> toggleExpand,
                                                               QWidget* parent)
    : QWidget(parent), model_(std::move(model)), layout_(new QVBoxLayout(this)), header_(new AutomationCardHeader(this)) {
    const int padding = int(AutomationCardParts::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(int(AutomationCardParts::spacing));
    layout_->addWidget(header_);
    header_->setToggle(std::move(toggleExpand));
    rebuild();
}

void AutomationExecutionSectionView::setModel(AutomationExecutionSectionViewModel model) {
    if (model == model_) return;
    model_ = std::move(model);
    rebuild();
}

void AutomationExecutionSectionView::setToggleExpand(std::function<void()> toggleExpand) { header_->setToggle(std::move(toggleExpand)); }

void AutomationExecutionSectionView::rebuild() {
    const auto fonts = model_.fonts();
    const platform::ui::FontSpec textFont = model_.isTextMonospaced() ? monospacedVersion(fonts.text) : fonts.text;
    header_->setContent({
        .text = model_.section.title,
        .textFont = fonts.sectionTitle,
        .textTone = AutomationConsoleTone::primary(model_.titleOpacity()),
        .textMaxLines = 2,
        .showsDisclosure = model_.showsDisclosure(),
        .detailsLabel = model_.detailsLabel(),
        .isExpanded = model_.isExpanded,
        .accessibilityLabel = model_.accessibilityLabel(),
        .fonts = fonts,
    });
    delete preview_;
    preview_ = nullptr;
    delete body_;
    body_ = nullptr;
    if (const auto preview = model_.preview()) {
        platform::ui::FontSpec previewFont = fonts.preview;
        previewFont.monospaced = textFont.monospaced;
        preview_ = new AutomationTextView(previewFont, AutomationConsoleTone::secondary(0.76), 2, this);
        preview_->setText(*preview);
        layout_->addWidget(preview_);
    }
    if (model_.shouldShowBody()) {
        body_ = AutomationCardParts::selectableText(model_.displayText(), textFont, AutomationConsoleTone::secondary(0.92), this);
        layout_->addWidget(body_);
    }
}

void AutomationExecutionSectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    AutomationCardParts::paintBackground(painter, QRectF(rect()), palette());
}

}  // namespace mireluneoverlays

/*
 * Shows one transcript section as a card, rebuilt from its view model whenever that model changes.
 * The view does not flip the expanded state itself: the toggle callback goes to the header, and
 * the result comes back through setModel.
 */
#include <mireluneoverlays/console/AutomationExecutionSectionView.h>

#include "AutomationCardHeader.h"
#include "AutomationCardParts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mireluneoverlays {

AutomationExecutionSectionView::AutomationExecutionSectionView(AutomationExecutionSectionViewModel model, std::function<void()> toggleExpand,
                                                               QWidget* parent)
    : AutomationExecutionCard(std::move(toggleExpand), parent), model_(std::move(model)) {
    rebuild();
}

void AutomationExecutionSectionView::setModel(AutomationExecutionSectionViewModel model) {
    if (model == model_) return;
    model_ = std::move(model);
    rebuild();
}

// Refreshes the header in place but recreates the preview and body. The model allows at most one
// of these two: a preview needs a long, collapsed section, a body a short or expanded one. An
// empty text yields neither.
void AutomationExecutionSectionView::rebuild() {
    const auto fonts = model_.fonts();
    const platform::ui::FontSpec textFont = model_.isTextMonospaced() ? monospacedVersion(fonts.text) : fonts.text;
    header().setContent({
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
    delete body_;
    body_ = nullptr;
    platform::ui::FontSpec previewFont = fonts.preview;
    // The preview copies the body's monospacing, so the typeface stays the same when the section
    // is expanded.
    previewFont.monospaced = textFont.monospaced;
    showPreview(model_.preview(), previewFont);
    if (model_.shouldShowBody()) {
        body_ = AutomationCardParts::selectableText(model_.displayText(), textFont, AutomationConsoleTone::secondary(0.92), this);
        layout().addWidget(body_);
    }
}

}  // namespace mireluneoverlays

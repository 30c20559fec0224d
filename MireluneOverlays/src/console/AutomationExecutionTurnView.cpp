/*
 * Draws one turn as a card with a header and either a short preview or a body of titled text
 * blocks. The view model supplies the texts and flags, and rebuild turns them into widgets. There
 * is no partial update: a changed model replaces the header content, the preview and the whole
 * expanded body.
 */
#include <mireluneoverlays/console/AutomationExecutionTurnView.h>

#include "AutomationCardHeader.h"
#include "AutomationCardParts.h"
#include "AutomationTextView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mireluneoverlays {

namespace {

constexpr double blockSpacing = 8;
constexpr double blockTitleSpacing = 4;

// Stacks a one-line title over selectable text. Text marked monospaced, such as raw tool output,
// uses the monospaced version of the same font so that its size matches the other blocks.
QWidget* transcriptBlock(const AutomationTranscriptBlock& block, const AutomationExecutionCardFonts& fonts, QWidget* parent) {
    auto* container = new QWidget(parent);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(blockTitleSpacing));
    auto* title = new AutomationTextView(fonts.blockTitle, AutomationConsoleTone::secondary(0.74), 1, container);
    title->setText(block.title);
    layout->addWidget(title);
    layout->addWidget(AutomationCardParts::selectableText(block.text, block.monospaced ? monospacedVersion(fonts.text) : fonts.text,
                                                          AutomationConsoleTone::secondary(0.92), container));
    return container;
}

}  // namespace

AutomationExecutionTurnView::AutomationExecutionTurnView(AutomationExecutionTurnViewModel model, std::function<void()> toggleExpand,
                                                         QWidget* parent)
    : AutomationExecutionCard(std::move(toggleExpand), parent), model_(std::move(model)) {
    rebuild();
}

void AutomationExecutionTurnView::setModel(AutomationExecutionTurnViewModel model) {
    // An equal model must not rebuild: that would delete the expanded body and with it any text
    // the user has selected there.
    if (model == model_) return;
    model_ = std::move(model);
    rebuild();
}

void AutomationExecutionTurnView::rebuild() {
    const auto fonts = model_.fonts();
    header().setContent({
        .badge = model_.badgeText(),
        .text = model_.toolName().value_or(""),
        .textFont = fonts.toolName,
        .textTone = AutomationConsoleTone::secondary(0.82),
        .textMaxLines = 1,
        .showsDisclosure = model_.showsDisclosure(),
        .detailsLabel = model_.detailsLabel(),
        .isExpanded = model_.isExpanded,
        .accessibilityLabel = model_.accessibilityLabel(),
        .fonts = fonts,
    });
    // The old body goes first, whether or not a new one follows; deleting a null pointer does
    // nothing.
    delete expandedBody_;
    // Must be null for a collapsed card, or the next rebuild would delete the same widget twice.
    expandedBody_ = nullptr;
    // The model gives no preview while expanded, so this call also removes the short text when the
    // blocks take its place.
    showPreview(model_.preview(), monospacedVersion(fonts.preview));
    if (model_.isExpanded) {
        expandedBody_ = new QWidget(this);
        auto* body = new QVBoxLayout(expandedBody_);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(int(blockSpacing));
        for (const auto& block : model_.blocks()) body->addWidget(transcriptBlock(block, fonts, expandedBody_));
        layout().addWidget(expandedBody_);
    }
}

}  // namespace mireluneoverlays

/*
 * Holds at most two steps, the active one and the one before it, and derives the row sizes from
 * the panel font size. Each summary either edits the active step, when the identity matches, or
 * pushes it into the older place and starts a new one. A step keeps its random id through both,
 * which is how the feed follows a row from slot to slot.
 */
#include <mireluneoverlays/console/AutomationConsoleStepFeedModel.h>

namespace mireluneoverlays {

namespace {

constexpr std::string_view workingText = "Working…";

}  // namespace

void AutomationConsoleStepFeedModel::seedIfNeeded() {
    if (didSeed_) return;
    didSeed_ = true;
    active_ = FeedStep{base::UUID::random(), "initializing", initializingText_, true};
}

AutomationConsoleStepFeedModel::Change AutomationConsoleStepFeedModel::applySummary(const AutomationConsoleProgressSummary& summary) {
    seedIfNeeded();
    const bool isLive = summary.state == AutomationConsoleProgressState::running;
    if (active_ && active_->identity == summary.identity) {
        if (active_->text == summary.text && active_->isLive == isLive) return Change::none;
        active_->text = summary.text;
        active_->isLive = isLive;
        return Change::updatedInPlace;
    }
    if (active_) {
        // The previous older step is dropped here. A moved-from optional still holds a value, so
        // active_ must be assigned afresh below.
        older_ = std::move(active_);
        older_->isLive = false;
        if (older_->text == workingText) older_->text = "Done";
    }
    // A new step that arrives already finished must not read as working, so it gets the same
    // replacement as the older step above.
    active_ = FeedStep{base::UUID::random(), summary.identity, !isLive && summary.text == workingText ? "Done" : summary.text, isLive};
    return Change::advanced;
}

std::vector<FeedStep> AutomationConsoleStepFeedModel::visibleSteps() const {
    std::vector<FeedStep> steps;
    if (older_) steps.push_back(*older_);
    if (active_) steps.push_back(*active_);
    return steps;
}

double AutomationConsoleStepFeedModel::rowFontSize(double panelFontSize) {
    const double f = panelFontSize - 1;
    return f < 11 ? 11 : f;
}

// Panel size 13 gives 12 × 1.45 = 17.4, raised to 18; panel size 14 gives 18.85.
double AutomationConsoleStepFeedModel::rowHeight(double panelFontSize) {
    const double f = panelFontSize - 1;
    return f * 1.45 >= 18 && f >= 11 ? f * 1.45 : 18;
}

double AutomationConsoleStepFeedModel::iconSize(double panelFontSize) {
    const double size = rowFontSize(panelFontSize) + 1;
    return size < 13 ? 13 : size;
}

double AutomationConsoleStepFeedModel::feedHeight(double panelFontSize) { return 2 * rowHeight(panelFontSize) + rowSpacing; }

}  // namespace mireluneoverlays

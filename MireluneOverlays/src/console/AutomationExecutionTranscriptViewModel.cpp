/*
 * Holds what the transcript view shows and decides whether it follows the end. Two flags carry
 * that decision: whether the view is pinned to the end, and whether text changed while it was not.
 * setTranscript reads the first to choose between a scroll and an unread mark; updatePinnedState
 * and newContentPressed write both.
 */
#include <mireluneoverlays/console/AutomationExecutionTranscriptViewModel.h>

#include "AutomationConsoleLocalized.h"

#include <base/Text.h>

namespace mireluneoverlays {

AutomationExecutionTranscriptViewModel::AutomationExecutionTranscriptViewModel(std::optional<std::string> transcript, std::string placeholder,
                                                                               double panelFontSize)
    : transcript_(std::move(transcript)), placeholder_(std::move(placeholder)), panelFontSize_(panelFontSize) {}

// Returns true when the view should scroll to the end. The trimmed texts are compared, so a change
// from "a" to "a\n" is not news.
bool AutomationExecutionTranscriptViewModel::setTranscript(std::optional<std::string> transcript) {
    const std::string before = displayText();
    transcript_ = std::move(transcript);
    if (displayText() == before) return false;
    if (isPinnedToBottom_) return true;
    hasUnreadContent_ = true;
    return false;
}

std::string AutomationExecutionTranscriptViewModel::displayText() const { return base::trimmed(transcript_.value_or("")); }

std::vector<AutomationExecutionTranscriptItem> AutomationExecutionTranscriptViewModel::items() const {
    return AutomationExecutionTranscriptItem::parse(displayText());
}

// Two points below the panel size but at least 9.5: 13 gives 11, and 11 gives 9.5 instead of 9.
double AutomationExecutionTranscriptViewModel::placeholderFontSize() const { return panelFontSize_ - 2 > 9.5 ? panelFontSize_ - 2 : 9.5; }

AutomationExecutionTranscriptViewModel::FollowState AutomationExecutionTranscriptViewModel::followState() const {
    if (isPinnedToBottom_) return FollowState::following;
    return hasUnreadContent_ ? FollowState::scrolledAwayWithNews : FollowState::scrolledAway;
}

void AutomationExecutionTranscriptViewModel::updatePinnedState(bool isEndNear) {
    isPinnedToBottom_ = isEndNear;
    // Reaching the end counts as having read everything; leaving it does not by itself mark
    // anything unread.
    if (isEndNear) hasUnreadContent_ = false;
}

void AutomationExecutionTranscriptViewModel::newContentPressed() {
    // Pinned at once, before the scroll has arrived, so text that comes in meanwhile is followed
    // too.
    isPinnedToBottom_ = true;
    hasUnreadContent_ = false;
}

void AutomationExecutionTranscriptViewModel::toggle(const std::string& itemID) {
    // erase returns 0 when the ID was not in the set, and only then is it inserted.
    if (!expandedItemIDs_.erase(itemID)) expandedItemIDs_.insert(itemID);
}

std::string AutomationExecutionTranscriptViewModel::newContentTitle() { return consoleLocalized("New Content"); }

std::string AutomationExecutionTranscriptViewModel::newContentAccessibilityLabel() {
    return consoleLocalized("Jump to new automation content");
}

}  // namespace mireluneoverlays

#pragma once

#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mireluneoverlays {

// The transcript list's state: whether it follows the end, whether news arrived while the user
// had scrolled away (which shows the "New Content" button), and which cards are expanded.
// Main thread.
class AutomationExecutionTranscriptViewModel {
public:
    enum class FollowState { following, scrolledAway, scrolledAwayWithNews };

    // How far (points) the end of the content may lie below the visible bottom edge while the
    // list still counts as at the bottom.
    static constexpr double bottomVisibilityThreshold = 36;
    static constexpr double newContentButtonInset = 12;

    AutomationExecutionTranscriptViewModel(std::optional<std::string> transcript, std::string placeholder, double panelFontSize);

    const std::optional<std::string>& transcript() const { return transcript_; }
    const std::string& placeholder() const { return placeholder_; }
    double panelFontSize() const { return panelFontSize_; }
    // Whether the list must scroll to the end: only when the text changed while following. A
    // change while scrolled away brings news instead.
    bool setTranscript(std::optional<std::string> transcript);
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    void setPanelFontSize(double size) { panelFontSize_ = size; }

    // The trimmed transcript; "" when absent.
    std::string displayText() const;
    // Parsed again on every call: nothing is cached.
    std::vector<AutomationExecutionTranscriptItem> items() const;
    double placeholderFontSize() const;

    bool isPinnedToBottom() const { return isPinnedToBottom_; }
    bool hasUnreadContent() const { return hasUnreadContent_; }
    FollowState followState() const;
    // Whether the end of the content is near, from the scroll position's distance to the end.
    static bool isEndNear(double distanceToEnd) { return distanceToEnd <= bottomVisibilityThreshold; }
    void updatePinnedState(bool isEndNear);
    // The button: follow again (the caller scrolls to the end, animated).
    void newContentPressed();

    bool isExpanded(const std::string& itemID) const { return expandedItemIDs_.contains(itemID); }
    void toggle(const std::string& itemID);
    const std::set<std::string>& expandedItemIDs() const { return expandedItemIDs_; }

    static std::string newContentTitle();
    static std::string newContentAccessibilityLabel();

private:
    std::optional<std::string> transcript_;
    std::string placeholder_;
    double panelFontSize_;
    bool isPinnedToBottom_ = true;
    bool hasUnreadContent_ = false;
    std::set<std::string> expandedItemIDs_;
};

}  // namespace mireluneoverlays

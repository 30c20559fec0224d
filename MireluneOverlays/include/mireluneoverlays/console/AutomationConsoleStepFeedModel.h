#pragma once

#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>

#include <base/UUID.h>

#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {

// One row of the step feed; `id` is drawn anew for every step, so a step keeps its row when it
// moves up and a new step gets a new one.
struct FeedStep {
    base::UUID id;
    std::string identity;
    std::string text;
    bool isLive = false;
    friend bool operator==(const FeedStep&, const FeedStep&) = default;
};

// The two-row ticker of the console header: the finished step above the current one. The
// older step is never live. Main thread.
class AutomationConsoleStepFeedModel {
public:
    enum class Change { none, updatedInPlace, advanced };

    explicit AutomationConsoleStepFeedModel(std::string initializingText) : initializingText_(std::move(initializingText)) {}

    void setInitializingText(std::string text) { initializingText_ = std::move(text); }
    // Seeds the "initializing" step once.
    void seedIfNeeded();
    // Same identity: the active row changes in place; another: the active row moves up.
    Change applySummary(const AutomationConsoleProgressSummary& summary);

    bool didSeed() const { return didSeed_; }
    const std::optional<FeedStep>& older() const { return older_; }
    const std::optional<FeedStep>& active() const { return active_; }
    std::vector<FeedStep> visibleSteps() const;

    // Row metrics from the panel font size (points).
    static double rowFontSize(double panelFontSize);
    static double rowHeight(double panelFontSize);
    static double iconSize(double panelFontSize);
    static double feedHeight(double panelFontSize);
    static constexpr double rowSpacing = 7;
    static constexpr double horizontalPadding = 10;

private:
    std::string initializingText_;
    std::optional<FeedStep> older_;
    std::optional<FeedStep> active_;
    bool didSeed_ = false;
};

}  // namespace mireluneoverlays

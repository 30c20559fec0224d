#pragma once

#include <platform/Clock.h>
#include <platform/Scheduler.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {

struct TranscriptionRenderToken {
    std::int64_t id = 0;  // kept while the token is unchanged; never reused in one view's life
    std::string text;
    friend bool operator==(const TranscriptionRenderToken&, const TranscriptionRenderToken&) = default;
};

struct TranscriptionRenderState {
    std::vector<TranscriptionRenderToken> tokens;
    bool primarilyUsesCJKSpacing = false;
    std::int64_t nextTokenID = 0;
    friend bool operator==(const TranscriptionRenderState&, const TranscriptionRenderState&) = default;
};

// The state of one live-text view for as long as the view lives: takes new text at most once
// per 1/30 s while text shows (at once when text first appears or is cleared), keeps the identity
// of every unchanged token, and switches for good to one text run at 25 tokens. Its one timer
// runs on platform::Scheduler::shared(). Main thread.
class AnimatedTranscriptionTextModel {
public:
    static constexpr std::size_t bulkTokenCount = 25;
    static constexpr platform::Duration coalesceInterval{1.0 / 30};

    // `changed` runs after every commit that may change what shows.
    explicit AnimatedTranscriptionTextModel(std::function<void()> changed = {});
    ~AnimatedTranscriptionTextModel();
    AnimatedTranscriptionTextModel(const AnimatedTranscriptionTextModel&) = delete;
    AnimatedTranscriptionTextModel& operator=(const AnimatedTranscriptionTextModel&) = delete;

    // The view appeared with `text`, its text changed to `text`, or it went away.
    void appear(const std::string& text) { scheduleDisplayUpdate(text); }
    void scheduleDisplayUpdate(const std::string& newText);
    void disappear();

    const std::string& displayedText() const { return displayedText_; }
    bool prefersBulkRendering() const { return prefersBulkRendering_; }
    const TranscriptionRenderState& renderState() const { return renderState_; }
    bool showsTokens() const { return !prefersBulkRendering_ && renderState_.tokens.size() < bulkTokenCount; }

    // Wrap slack and token spacing for the committed text.
    double slack(std::optional<double> wrapSlackOverride) const;
    double tokenSpacing() const { return renderState_.primarilyUsesCJKSpacing ? 1.5 : 5; }
    // The bulk caret glyph is drawn more opaque when motion is reduced.
    static double bulkCaretOpacity(bool reduceMotion) { return reduceMotion ? 0.9 : 0.75; }

    void reconcileTokens(const std::string& text);

private:
    void flushPendingDisplay();
    void commitDisplayUpdate(const std::string& text);

    std::function<void()> changed_;
    std::string displayedText_;
    bool prefersBulkRendering_ = false;
    TranscriptionRenderState renderState_;
    std::optional<platform::TimerHandle> pendingCoalesceTask_;
    std::optional<std::string> pendingDisplayText_;
    platform::Duration lastDisplayUptime_{0};
};

// Leading positions at which both lists hold equal texts.
std::size_t commonPrefixTokenCount(const std::vector<std::string>& old, const std::vector<std::string>& updated);
// Trailing positions at which both are equal, never reaching into the first `prefix` positions.
std::size_t commonSuffixTokenCount(const std::vector<std::string>& old, const std::vector<std::string>& updated, std::size_t prefix);

}  // namespace mireluneoverlays

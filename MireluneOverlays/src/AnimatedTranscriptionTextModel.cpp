/*
 * Turns incoming transcription texts into display updates at a limited rate and keeps a token list
 * whose IDs survive edits. scheduleDisplayUpdate commits at once or holds the newest text until a
 * scheduled task flushes it. A commit records the time, reconciles the tokens and then calls
 * changed_, so the listener sees the finished state. A text of bulkTokenCount tokens or more turns
 * on bulk mode, in which one token holds the whole text; reconcileTokens does not turn it off
 * again.
 */
#include <mireluneoverlays/AnimatedTranscriptionTextModel.h>

#include <mireluneoverlays/TranscriptionDisplayTokenizer.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <base/Text.h>

#include <algorithm>

namespace mireluneoverlays {

AnimatedTranscriptionTextModel::AnimatedTranscriptionTextModel(std::function<void()> changed) : changed_(std::move(changed)) {}

// The waiting task's callback captures this, so it must be cancelled before the object goes away.
AnimatedTranscriptionTextModel::~AnimatedTranscriptionTextModel() { disappear(); }

void AnimatedTranscriptionTextModel::scheduleDisplayUpdate(const std::string& newText) {
    platform::Scheduler& scheduler = platform::Scheduler::shared();
    // Only a change between two non-empty texts is held back. The first text and a clearing one
    // are committed at once, and whatever was waiting is dropped so it cannot overwrite them
    // later.
    if (!displayedText_.empty() && !newText.empty()) {
        pendingDisplayText_ = newText;
        const platform::Duration elapsed = scheduler.uptime() - lastDisplayUptime_;
        if (elapsed >= coalesceInterval) {
            flushPendingDisplay();
            return;
        }
        // With an interval of 100 ms and a commit 30 ms ago, the task is set for 70 ms. Texts
        // arriving meanwhile only replace pendingDisplayText_, so the newest is shown and no
        // second task starts.
        if (!pendingCoalesceTask_)
            pendingCoalesceTask_ = scheduler.after(coalesceInterval - elapsed, [this] {
                pendingCoalesceTask_.reset();
                flushPendingDisplay();
            });
        return;
    }
    if (pendingCoalesceTask_) pendingCoalesceTask_->cancel();
    pendingCoalesceTask_.reset();
    pendingDisplayText_.reset();
    commitDisplayUpdate(newText);
}

void AnimatedTranscriptionTextModel::disappear() {
    if (pendingCoalesceTask_) pendingCoalesceTask_->cancel();
    pendingCoalesceTask_.reset();
    pendingDisplayText_.reset();
}

void AnimatedTranscriptionTextModel::flushPendingDisplay() {
    // Nothing is left to show if the text was already committed directly before the task ran.
    if (!pendingDisplayText_) return;
    const std::string text = std::move(*pendingDisplayText_);
    // Cleared before the commit, because changed_ may schedule another text, which a later reset
    // would lose.
    pendingDisplayText_.reset();
    commitDisplayUpdate(text);
}

void AnimatedTranscriptionTextModel::commitDisplayUpdate(const std::string& text) {
    lastDisplayUptime_ = platform::Scheduler::shared().uptime();
    displayedText_ = text;
    reconcileTokens(text);
    if (changed_) changed_();
}

void AnimatedTranscriptionTextModel::reconcileTokens(const std::string& text) {
    TranscriptionRenderState next = renderState_;
    if (prefersBulkRendering_) {
        if (!renderState_.tokens.empty() && renderState_.tokens.front().text == text) return;
        next.tokens.clear();
        if (!base::trimmed(text).empty()) next.tokens.push_back({next.nextTokenID++, text});
        next.primarilyUsesCJKSpacing = TranscriptionDisplayTokenizer::isPrimarilyCJK(text);
        renderState_ = std::move(next);
        return;
    }
    const auto updated = TranscriptionDisplayTokenizer::tokens(text);
    if (updated.size() >= bulkTokenCount) {
        prefersBulkRendering_ = true;
        next.tokens = {{next.nextTokenID++, text}};
        next.primarilyUsesCJKSpacing = TranscriptionDisplayTokenizer::isPrimarilyCJK(text);
        renderState_ = std::move(next);
        return;
    }
    std::vector<std::string> old;
    for (const auto& token : renderState_.tokens) old.push_back(token.text);
    if (old == updated) return;
    if (updated.empty()) {
        // The ID counter is carried over so that later tokens do not repeat an ID already given
        // out.
        renderState_ = {{}, false, renderState_.nextTokenID};
        return;
    }
    // Tokens at both ends keep their IDs and only the middle gets new ones: from [a, b, c] to [a,
    // x, c] prefix and suffix are both 1, so only x is new.
    const std::size_t prefix = commonPrefixTokenCount(old, updated);
    const std::size_t suffix = commonSuffixTokenCount(old, updated, prefix);
    next.tokens.assign(renderState_.tokens.begin(), renderState_.tokens.begin() + std::ptrdiff_t(prefix));
    for (std::size_t i = prefix; i < updated.size() - suffix; ++i) next.tokens.push_back({next.nextTokenID++, updated[i]});
    next.tokens.insert(next.tokens.end(), renderState_.tokens.end() - std::ptrdiff_t(suffix), renderState_.tokens.end());
    next.primarilyUsesCJKSpacing = TranscriptionDisplayTokenizer::isPrimarilyCJK(text);
    renderState_ = std::move(next);
}

double AnimatedTranscriptionTextModel::slack(std::optional<double> wrapSlackOverride) const {
    if (wrapSlackOverride) return *wrapSlackOverride;
    return renderState_.primarilyUsesCJKSpacing ? VoiceCaptureOverlayLayout::cjkLineWrapSlack : VoiceCaptureOverlayLayout::lineWrapSlack;
}

std::size_t commonPrefixTokenCount(const std::vector<std::string>& old, const std::vector<std::string>& updated) {
    std::size_t count = 0;
    while (count < old.size() && count < updated.size() && old[count] == updated[count]) ++count;
    return count;
}

std::size_t commonSuffixTokenCount(const std::vector<std::string>& old, const std::vector<std::string>& updated, std::size_t prefix) {
    const std::size_t shorter = std::min(old.size(), updated.size());
    // The suffix may not reuse tokens the prefix has claimed. From [a] to [a, a] the prefix is 1,
    // so the suffix is 0 and the second a gets a new ID instead of sharing the first one's.
    if (shorter < prefix + 1) return 0;
    const std::size_t limit = shorter - prefix;
    std::size_t count = 0;
    while (count < limit && old[old.size() - 1 - count] == updated[updated.size() - 1 - count]) ++count;
    return count;
}

}  // namespace mireluneoverlays

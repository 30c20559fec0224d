/*
 * Tracks which words of a cloud have appeared and which one is hovered, and calls onChange_ when a
 * delayed appearance or a hover change takes effect. show compares a new list with the stored
 * tokens: words that stay keep their state, missing ones are dropped, and new ones appear at once
 * under reduced motion or after a delay derived from their rank.
 */
#include <sonatrasettings/history/WordCloudTokenStates.h>

#include <set>

namespace sonatrasettings {

WordCloudTokenStates::WordCloudTokenStates(platform::Scheduler& scheduler, std::function<void()> onChange)
    : scheduler_(scheduler), onChange_(std::move(onChange)) {}

WordCloudTokenStates::~WordCloudTokenStates() {
    // The pending callbacks capture this, so none may run after destruction.
    for (auto& [word, token] : tokens_) token.delay.cancel();
}

void WordCloudTokenStates::show(const std::vector<StatsWordCloudWord>& words, bool reduceMotion) {
    std::set<std::string> shown;
    for (const auto& word : words) shown.insert(word.word);
    for (auto it = tokens_.begin(); it != tokens_.end();) {
        if (shown.contains(it->first)) {
            ++it;
            continue;
        }
        // Cancelling comes before erasing, because a late callback would create the word's token
        // anew through operator[].
        it->second.delay.cancel();
        if (hovered_ == it->first) hovered_.reset();
        it = tokens_.erase(it);
    }
    for (std::size_t rank = 0; rank < words.size(); ++rank) {
        const auto& word = words[rank].word;
        // This also skips a word listed twice.
        if (tokens_.contains(word)) continue;
        auto& token = tokens_[word];
        if (reduceMotion) {
            token.hasAppeared = true;
            continue;
        }
        token.delay = scheduler_.after(platform::Duration{StatsWordCloud::appearanceDelay(static_cast<int>(rank))}, [this, word] {
            tokens_[word].hasAppeared = true;
            if (onChange_) onChange_();
        });
    }
}

bool WordCloudTokenStates::hasAppeared(const std::string& word) const {
    const auto found = tokens_.find(word);
    return found != tokens_.end() && found->second.hasAppeared;
}

void WordCloudTokenStates::setHovered(const std::optional<std::string>& word) {
    // Clearing the hover is possible at any time.
    if (word && !hasAppeared(*word)) return;
    if (word == hovered_) return;
    hovered_ = word;
    if (onChange_) onChange_();
}

}  // namespace sonatrasettings

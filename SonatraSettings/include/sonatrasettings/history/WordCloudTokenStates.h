#pragma once

#include <sonatrasettings/history/StatsWordCloud.h>

#include <platform/Scheduler.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// The appearance and hover state of the cloud's tokens, by word, so a word that stays in the
// list keeps both when the list changes. A new token pops in after its rank's delay on the
// scheduler (at once with reduced motion); hover follows the pointer only once it appeared.
// Main thread.
class WordCloudTokenStates {
public:
    explicit WordCloudTokenStates(platform::Scheduler& scheduler, std::function<void()> onChange = {});
    ~WordCloudTokenStates();
    WordCloudTokenStates(const WordCloudTokenStates&) = delete;
    WordCloudTokenStates& operator=(const WordCloudTokenStates&) = delete;

    // The shown words in rank order; tokens of words no longer shown go, with their delays.
    void show(const std::vector<StatsWordCloudWord>& words, bool reduceMotion);
    bool hasAppeared(const std::string& word) const;
    // Ignored before the word appeared.
    void setHovered(const std::optional<std::string>& word);
    const std::optional<std::string>& hovered() const { return hovered_; }

private:
    struct Token {
        bool hasAppeared = false;
        platform::TimerHandle delay;
    };
    platform::Scheduler& scheduler_;
    std::function<void()> onChange_;
    std::map<std::string, Token> tokens_;
    std::optional<std::string> hovered_;
};

}  // namespace sonatrasettings

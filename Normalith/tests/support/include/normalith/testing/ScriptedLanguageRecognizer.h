#pragma once

#include <normalith/LanguageRecognizer.h>

#include <mutex>
#include <vector>

namespace normalith::testing {

// Answers every text with one scripted language and records what it was asked.
class ScriptedLanguageRecognizer : public LanguageRecognizer {
public:
    explicit ScriptedLanguageRecognizer(std::optional<std::string> answer) : answer_(std::move(answer)) {}

    std::optional<std::string> dominantLanguage(std::string_view text) const override {
        std::lock_guard lock(mutex_);
        asked_.emplace_back(text);
        return answer_;
    }

    std::vector<std::string> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::optional<std::string> answer_;
    mutable std::mutex mutex_;
    mutable std::vector<std::string> asked_;
};

}  // namespace normalith::testing

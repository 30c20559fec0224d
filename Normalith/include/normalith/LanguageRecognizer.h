#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace normalith {

// Names the dominant language of a text from a language model.
class LanguageRecognizer {
public:
    virtual ~LanguageRecognizer() = default;
    // A language code ("en", "zh-Hant"), or none when the text gives no answer.
    virtual std::optional<std::string> dominantLanguage(std::string_view text) const = 0;
};

}  // namespace normalith

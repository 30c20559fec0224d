#pragma once

#include <normalith/LanguageRecognizer.h>

namespace normalith {

// CLD2's model over plain UTF-8 text, without hints. Stateless: any thread may use it.
class Cld2LanguageRecognizer : public LanguageRecognizer {
public:
    std::optional<std::string> dominantLanguage(std::string_view text) const override;
};

}  // namespace normalith

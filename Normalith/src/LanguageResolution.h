#pragma once

#include <normalith/LanguageRecognizer.h>

#include <array>
#include <string>
#include <string_view>

namespace normalith {

// The languages inverse text normalisation has rules for.
inline constexpr std::array<std::string_view, 7> supportedLanguages = {"zh", "ja", "ko", "en", "fr", "es", "it"};

// One of "zh", "ja", "ko", "en", "fr", "es", "it" and "unknown". A hint whose first letters name
// a language ("ko-KR", "japanese", "jp", "kr") gives that language; "auto" or an empty hint
// detects it from the text: 時 or 円 mean Japanese, then the recogniser, then the first CJK,
// kana or Hangul character.
std::string resolveLanguage(std::string_view text, std::string_view hint, const LanguageRecognizer& recognizer);

// Whether any character of the text is hiragana or katakana.
bool hasJapaneseKana(std::string_view text);

}  // namespace normalith

#pragma once

// Inverse text normalisation: the written form of a spoken transcript (numbers, dates, times,
// money, measures) in Chinese, Japanese, Korean, English, French, Spanish and Italian.
#include <string>
#include <string_view>

namespace normalith::Normalith {

// `language` is a language code or hint ("ko-KR", "japanese", "zh_CN"); "auto" or "" detects
// the language from the text. Never fails: where no rule applies the text comes back as given.
// Any thread may call it; each language's tables are built once, on its first use.
std::string normalize(std::string_view text, std::string_view language);

// Builds what the first calls of `normalize` would build: every language's tables and the
// recogniser that detects the language. Tens of milliseconds the first time, nothing after; any
// thread.
void prepare();

}  // namespace normalith::Normalith

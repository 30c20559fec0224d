#pragma once

#include <normalith/ChineseITNProcessor.h>

namespace normalith {

// Japanese writes numbers with the Chinese numeral characters, so it runs the Chinese rules
// (without the Chinese-only ones), reading 時 as the hour and 円 as yen.
class JapaneseITNProcessor : public ITNLanguageProcessor {
public:
    JapaneseITNProcessor();

    std::string normalize(std::string_view text) const override;

private:
    ChineseITNProcessor chineseProcessor;
};

}  // namespace normalith

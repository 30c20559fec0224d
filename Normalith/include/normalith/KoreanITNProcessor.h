#pragma once

#include <normalith/ITNLanguageProcessor.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace normalith {

// Korean numerals in digits: native words (스물다섯) are first spelt as Sino-Korean (이십오),
// then Sino-Korean numerals in dates, times, won amounts and on their own become numbers.
class KoreanITNProcessor : public ITNLanguageProcessor {
public:
    using WordMap = std::vector<std::pair<std::string, std::string>>;  // native word, Sino-Korean spelling

    KoreanITNProcessor();
    ~KoreanITNProcessor() override;

    std::string normalize(std::string_view text) const override;

    const WordMap nativeMap;
    const WordMap ambiguousNativeMap;  // one to four, converted only before a counter or after 십

private:
    struct Passes;
    std::shared_ptr<const Passes> passes_;  // compiled once
};

}  // namespace normalith

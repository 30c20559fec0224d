#pragma once

#include <normalith/ITNLanguageProcessor.h>

#include <memory>

namespace normalith {

// Chinese numbers, ranges, dates, times, quantities and ordinals in digits, with fixed words and
// idioms (星期一, 一起, 四川) kept as they are.
//
// With `isChinese` false (the Japanese processor's copy) the range rules and the protection of
// 第一次..第十次 are off, a digit after a unit counts as units (一万五 is 10005), and the hour
// and yen marks of the Japanese processor stand where 点 and 元 may.
class ChineseITNProcessor : public ITNLanguageProcessor {
public:
    explicit ChineseITNProcessor(bool isChinese);
    ~ChineseITNProcessor() override;
    ChineseITNProcessor(const ChineseITNProcessor&);
    ChineseITNProcessor& operator=(const ChineseITNProcessor&);

    std::string normalize(std::string_view text) const override;

    bool isChinese() const { return isChinese_; }

private:
    struct Rules;
    bool isChinese_;
    std::shared_ptr<const Rules> rules_;  // compiled once, shared by copies
};

}  // namespace normalith

#include <normalith/ChineseITNProcessor.h>
#include <normalith/JapaneseITNProcessor.h>
#include <normalith/KoreanITNProcessor.h>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace normalith {
namespace {

struct PipelineCase {
    std::string spoken;
    std::string written;
};

// Checks every pair and lists it, so a run shows what each language does.
void expectWritten(const ITNLanguageProcessor& processor, const std::vector<PipelineCase>& cases) {
    for (const auto& c : cases) {
        const std::string written = processor.normalize(c.spoken);
        EXPECT_EQ(written, c.written) << "spoken: " << c.spoken;
        std::cout << "    " << c.spoken << "  ->  " << written << "\n";
    }
}

struct ChineseCase {
    std::string spoken;
    std::string written;                  // isChinese true
    std::optional<std::string> withoutChineseRules;  // isChinese false, where it differs
};

// Without the Chinese flag (the Japanese processor's rules) ranges and ordinal protection are
// off, and a range read as one number has no reading, so it stays.
TEST(ChinesePipelineTest, WordsRangesDatesTimesQuantitiesAndNumerals) {
    const std::vector<ChineseCase> cases = {
        // Protected words
        {"今天天气很好", "今天天气很好"},
        {"我们一起去四川", "我们一起去四川"},
        {"星期三下午三点半", "星期三3:30p.m."},
        {"三七二十一", "三七二十一"},
        {"十四五规划", "十四五规划"},
        {"一下子就好了", "一下子就好了"},
        {"十几亿人", "十几亿人"},  // the longer word first: 几亿 alone would leave 十 to become 10
        {"一起吃饭，一起玩", "一起吃饭，一起玩"},
        {"我第一次来", "我第一次来", "我第1次来"},
        {"第十一次", "第11次"},
        // Ranges
        {"十六七个", "16-7个", "十六七个"},
        {"三十六七万", "36-7万", "三十六七万"},
        {"十六七万", "16-7万", "十六七万"},
        {"三十六七", "36-7", "三十六七"},
        {"三十四五", "三十四五"},  // holds the protected 十四五
        {"三百四五十", "340-50", "三百四五十"},
        {"三四十", "30~40", "三四十"},
        {"三四十万", "30~40万", "三四十万"},
        {"三四万", "3~4万", "三四万"},
        {"三四千", "3000~4000", "三四千"},
        {"三四百", "300~400", "三四百"},
        {"一万三四", "13000-4000", "一万三四"},
        {"三万四五", "34000-5000", "三万四五"},
        {"十四五万", "十四五万"},
        {"三十五万", "350000"},
        // Dates
        {"二零二三年五月六日", "2023/05/06"},
        {"二零二三年五月六号", "2023年05/06"},
        {"二三年五月六日", "23/05/06"},
        {"二零二三年十二月二十五日", "2023/12/25"},
        {"公元二零二三年五月六日", "公元2023/05/06"},
        {"二零二三年五月", "2023/05"},
        {"五月六号", "05/06"},
        {"二零二三年", "2023年"},
        {"三年", "3年"},
        {"二〇二三年五月六日", "2023/05/06"},
        {"两千五年", "2500年", "2005年"},
        // Times
        {"下午三点十五分二十秒", "3:15:20p.m."},
        {"上午九点半", "9:30a.m."},
        {"晚上八点零五分", "8:05p.m."},
        {"三点十五", "3:15"},
        {"三点五分", "3:05"},
        {"三点五", "3.5"},
        {"零点十分", "00:10"},
        {"零点半", "0:30"},
        {"零点十分三十秒", "0:10:30"},
        {"三点一四", "3:14"},
        {"三点二十五", "3:25"},
        // Decimals are no clock times: minutes below 60, two digits or tens without 分, an hour
        // up to 24, never inside a quantity
        {"一点八四", "1.84"},
        {"三点零五五", "3.055"},
        {"三点八十分", "三点八十分"},
        {"三十七点二五", "37.25"},
        {"下午三点十五分七十秒", "3:15p.m.70秒"},
        {"三十点半", "三十点半"},
        {"百分之一点八四", "1.84%"},
        {"百分之三点一四", "3.14%"},
        {"百分之三十点一四", "30.14%"},
        {"三分之一点二五", "1.25/3"},
        {"三点一四元", "¥3.14"},
        {"三十七点二五摄氏度", "37.25°C"},
        {"一点二五万人", "12500人"},
        {"三点四五十", "三点四五十"},
        // Quantities
        {"百分之五十", "50%"},
        {"百分之三点五", "3.5%"},
        {"百分之百", "百分之百"},
        {"三分之一", "1/3"},
        {"三分之二", "2/3"},
        {"五十美元", "$50"},
        {"三百元", "¥300"},
        {"三点五元", "¥3.5"},
        {"一点五万美元", "$15000"},
        {"三点二亿元", "¥320000000"},
        {"一百分之一", "1/100"},
        {"两百分之三", "3/200"},
        {"五千克", "5kg"},
        {"三十七点五摄氏度", "37.5°C"},
        {"每小时一百二十公里", "120km/h"},
        // Ordinals and bare numerals
        {"第一次", "第一次", "第1次"},
        {"第一", "第1"},
        {"第三", "第3"},
        {"十二本书", "12本书"},
        {"三本书", "三本书"},
        {"二三", "23"},
        {"一千", "1000"},
        {"一点五", "1.5"},
        {"万", "万"},
        {"亿", "亿"},
        {"千", "千"},
        {"百", "百"},
        {"十", "10"},
        {"一点", "一点"},
        // What no speaker means as one number stays
        {"万一下雨", "万一下雨"},
        {"万万没想到", "万万没想到"},
        {"一点点", "一点点"},
        {"十十", "十十"},
        {"身份证号一二三四五六七八九零一二三四五六七八", "身份证号一二三四五六七八九零一二三四五六七八"},
        {"一万五", "15000", "10005"},
        {"一万二三", "12000-3000", "一万二三"},
        {"三十二五", "三十二五"},  // holds the protected 十二五
        {"千千万万", "千千万万"},
    };
    std::vector<PipelineCase> chinese, withoutChineseRules;
    for (const auto& c : cases) {
        chinese.push_back({c.spoken, c.written});
        withoutChineseRules.push_back({c.spoken, c.withoutChineseRules.value_or(c.written)});
    }
    expectWritten(ChineseITNProcessor(true), chinese);
    expectWritten(ChineseITNProcessor(false), withoutChineseRules);
}

TEST(JapanesePipelineTest, HourAndYenMarksAndTheChineseRules) {
    expectWritten(JapaneseITNProcessor(), {
        {"三時十五分", "3:15"},
        {"午前九時半", "午前9:30"},
        {"五百円", "¥500"},
        {"一万五千円", "¥15000"},
        {"一点五万円", "¥15000"},
        {"一時八十四分", "一時84分"},
        {"三点一四円", "¥3.14"},
        {"第一回", "第1回"},
        {"第一次", "第1次"},
        {"二〇二三年五月六日", "2023/05/06"},
        {"一万五", "10005"},
        // 時 and 円 that no rule takes stay as they are
        {"時間", "時間"},
        {"円高", "円高"},
        {"一時間", "一時間"},
        {"百円", "百円"},
        {"三時五", "三時五"},
        {"三時", "三時"},
        {"十二時", "12時"},
        {"十六七", "十六七"},
        {"我等了十六七個小時", "我等了十六七個小時"},
    });
}

TEST(KoreanPipelineTest, NativeAndSinoKoreanNumerals) {
    const std::string twentyNines = [] {
        std::string nines;
        for (int i = 0; i < 20; ++i) nines += "구";
        return nines;
    }();
    expectWritten(KoreanITNProcessor(), {
        {"이천이십사년 삼월 오일", "2024년 03월 05일"},
        {"세 시 삼십 분", "3:30"},
        {"열한 시 오 분", "11:05"},
        {"오후 세 시", "오후 3시"},
        {"세 시간", "삼시간"},
        {"사과 세 개", "사과 삼개"},
        {"열두 개", "12개"},
        {"스물다섯 살", "25 살"},
        {"스물다섯살", "25살"},
        {"스물하나", "21"},
        {"열 개", "십 개"},
        {"일 원", "₩1"},
        {"삼천 원", "₩3000"},
        {"삼천원", "₩3000"},
        {"삼만 원", "삼만 원"},
        {"하나 둘 셋", "하나 둘 셋"},
        {"이십 하나 둘", "21 둘"},
        {"십두 개", "12개"},
        {"십한시", "11시"},
        {"천사", "1004"},
        {twentyNines + "원", twentyNines + "원"},
        {"", ""},
        {"안녕하세요", "안녕하세요"},
        // Words that hold numeral syllables stay
        {"열심히", "열심히"},
        {"열쇠", "열쇠"},
        {"쉰다", "쉰다"},
        {"한일", "한일"},
        {"세월", "세월"},
        {"세일", "세일"},
        {"세대", "세대"},
        {"내가 한 일", "내가 한 일"},
        {"세 분", "세 분"},
        {"어서 오세요", "어서 오세요"},
        {"이 세상", "이 세상"},
        {"구두", "구두"},
        {"만세", "만세"},
        {"백두산", "백두산"},
        {"공원", "공원"},
        {"회사원", "회사원"},
        {"구원", "구원"},
        {"이사", "이사"},
        {"오일", "오일"},
        {"사이", "사이"},
        {"오이", "오이"},
        {"공사", "공사"},
        {"천천히", "천천히"},
        {"이삼십", "이삼십"},
        // Native numerals are found under canonical equivalence; untouched text keeps its bytes.
        {"\u1109\u1173\u1106\u116E\u11AF\u1103\u1161\u1109\u1165\u11BA \u1109\u1161\u11AF", "25 \uC0B4"},
        {"\u1112\u1161\u1102\u1173\u11AF", "\u1112\u1161\u1102\u1173\u11AF"},
    });
}

}  // namespace
}  // namespace normalith

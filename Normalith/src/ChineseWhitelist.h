#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace normalith::ChineseWhitelist {

// Words and idioms with numeral characters that are no numbers (一起, 星期三, 三七二十一),
// place names (四川) and planning terms (十四五): the Chinese rules never touch them.
inline constexpr std::array<std::string_view, 117> phrases = {
    "一共", "一个", "一下", "一些", "一起", "一会", "一路", "一般", "统一", "慢一点", "一点一滴", "一年一度", "二维码",
    "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日", "星期天", "周一", "周二", "周三", "周四", "周五",
    "周六", "周日", "周天", "三七二十一", "三心二意", "阳春三月", "七嘴八舌", "四分五裂", "七荤八素", "三纲五常", "三姑六婆",
    "四大皆空", "五体投地", "六神无主", "七窍生烟", "七擒七纵", "八仙过海", "十恶不赦", "一言九鼎", "一应俱全", "一窍不通",
    "一盘散沙", "十全十美", "一五一十", "让你三分", "乱七八糟", "一日三餐", "十分高兴", "十万八千里", "三三两两", "千钧一发",
    "百发百中", "万无一失", "一举两得", "一字之差", "两面三刀", "三番五次", "四面八方", "五光十色", "九牛一毛", "朝三暮四",
    "七上八下", "成千上万", "九死一生", "四川", "三明", "九寨沟", "七里河", "九江", "六安", "十堰", "八公山", "七台河",
    "五常", "四平", "四子王旗", "三亚", "二连浩特", "零陵", "五台山", "六盘水", "八宿", "十二五", "十三五", "十四五",
    "十一五", "几十万", "几百万", "几千万", "几亿", "十几万", "二十几万", "三十几万", "四十几万", "五十几万", "六十几万",
    "七十几万", "八十几万", "九十几万", "十几亿", "几十亿", "几百亿", "只能", "一下下", "不一定", "一口气", "一回事", "一下子",
    "一边", "一齐", "一同",
};
// An empty word would be found everywhere, endlessly.
static_assert(std::ranges::none_of(phrases, &std::string_view::empty));

}  // namespace normalith::ChineseWhitelist

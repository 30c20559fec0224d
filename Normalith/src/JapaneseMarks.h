#pragma once

#include <string_view>

namespace normalith {

// What the Japanese processor puts for 時 and 円 while the Chinese rules run: private-use
// characters outside every numeral class, which only the time rules (as 点) and the yen rule
// (as 元) accept, and which become 時 and 円 again wherever no rule took them.
inline constexpr std::string_view hourMark = "\uE005";
inline constexpr std::string_view yenMark = "\uE006";

}  // namespace normalith

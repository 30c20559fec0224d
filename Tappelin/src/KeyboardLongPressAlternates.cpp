#include <tappelin/KeyboardLongPressAlternates.h>

#include <map>

namespace tappelin::KeyboardLongPressAlternates {

namespace {

using Table = std::map<std::uint16_t, std::vector<std::string>>;

Table makeAlternatesByKeyCode() {
    return {
        {0, {"\u00E0", "\u00E1", "\u00E2", "\u00E4", "\u00E6", "\u00E3", "\u00E5", "\u0101"}},
        {1, {"\u015B", "\u0161", "\u00DF"}},
        {2, {"\u00F0"}},
        {3, {"\u0192"}},
        {5, {"\u011D", "\u011F"}},
        {4, {"\u0125"}},
        {38, {"\u0135"}},
        {40, {"\u0137"}},
        {37, {"\u0142"}},
        {6, {"\u017A", "\u017E", "\u017C"}},
        {7, {"x\u0302"}},
        {8, {"\u00E7", "\u0107", "\u010D"}},
        {9, {"v\u0302"}},
        {11, {"\u1E03"}},
        {45, {"\u00F1", "\u0144"}},
        {46, {"\u00B5", "m\u0302"}},
        {12, {"q\u0302"}},
        {13, {"\u0175"}},
        {14, {"\u00E8", "\u00E9", "\u00EA", "\u00EB", "\u0113", "\u0117", "\u0119"}},
        {15, {"r\u0302"}},
        {16, {"\u00FD", "\u00FF"}},
        {17, {"t\u0302"}},
        {32, {"\u00F9", "\u00FA", "\u00FB", "\u00FC", "\u016B"}},
        {34, {"\u00EC", "\u00ED", "\u00EE", "\u00EF", "\u012B"}},
        {31, {"\u00F2", "\u00F3", "\u00F4", "\u00F6", "\u0153", "\u00F8", "\u014D"}},
        {35, {"p\u0302"}},
        {50, {"`"}},
        {18, {"\u00A1"}},
        {19, {"\u2122"}},
        {20, {"\u00A3"}},
        {21, {"\u00A2"}},
        {23, {"\u2030"}},
        {22, {"\u2044"}},
        {26, {"\u204A"}},
        {28, {"\u2022"}},
        {25, {"("}},
        {29, {")"}},
        {27, {"\u2013", "\u2014"}},
        {24, {"\u2260"}},
        {33, {"\u201C"}},
        {30, {"\u201D"}},
        {42, {"\u00AB"}},
        {41, {"\u2026"}},
        {39, {"\u2018"}},
        {43, {"\u2264"}},
        {47, {"\u2265"}},
        {44, {"\u00F7"}},
    };
}

}  // namespace

std::optional<std::vector<std::string>> alternates(std::uint16_t keyCode) {
    static const Table alternatesByKeyCode = makeAlternatesByKeyCode();
    auto found = alternatesByKeyCode.find(keyCode);
    if (found == alternatesByKeyCode.end()) return std::nullopt;
    return found->second;
}

}  // namespace tappelin::KeyboardLongPressAlternates

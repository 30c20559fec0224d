#pragma once

// How the French, Italian and Spanish processors read number words.
#include <normalith/FrenchITNProcessor.h>
#include <normalith/ItalianITNProcessor.h>
#include <normalith/SpanishITNProcessor.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace normalith::romance {

// The characters that belong to words beside letters, marks and digits.
inline constexpr std::u32string_view frenchWordCharacters = U"'-àâéèêëîïôûüùçœÀÂÉÈÊËÎÏÔÛÜÙÇŒ";
inline constexpr std::u32string_view italianWordCharacters = U"'-àèìòùéÀÈÌÒÙÉ";
inline constexpr std::u32string_view spanishWordCharacters = U"'-áéíóúüñÁÉÍÓÚÜÑ";

// Lower case, with the compounds joined as the tables hold them ("quatre-vingts" and "quatre
// vingt" are "quatrevingt", "soixante-dix" is "soixantedix"), other hyphens made spaces and the
// "et" of «vingt et un» dropped.
std::string preprocessCompounds(std::string_view text);
// Whether a word may belong to a French number phrase: a table word, also without its hyphens
// or without its hyphens and every "s" ("quatre-vingts"), "et", "point", "moins", "plus", or a numeral.
bool isNumberKeyword(const FrenchITNProcessor& french, std::string_view word);
std::optional<double> parseFrenchNumber(const FrenchITNProcessor& french, std::string_view text);

// The pieces of one Italian word, longest table word first: «duemilaventi» is 2, 1000 (a
// multiplier), 20. None when some part of the word is neither a table word nor a numeral.
using NumberPieces = std::vector<std::pair<double, bool>>;  // value, whether it is a multiplier
std::optional<NumberPieces> decomposeItalianWord(const ItalianITNProcessor& italian, std::string_view word);
bool isItalianNumberWord(const ItalianITNProcessor& italian, std::string_view word);
std::optional<double> parseItalianNumber(const ItalianITNProcessor& italian, std::string_view text);

bool isSpanishNumberWord(const SpanishITNProcessor& spanish, std::string_view word);
// The joining "y" of «treinta y dos» is dropped before the words are read.
std::optional<double> parseSpanishNumber(const SpanishITNProcessor& spanish, std::string_view text);

}  // namespace normalith::romance

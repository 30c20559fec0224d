#include <normalith/SpanishITNProcessor.h>

#include "Numerals.h"
#include "RomanceFrame.h"
#include "RomancePasses.h"
#include "RomanceReading.h"
#include "Substrings.h"

#include <base/Text.h>

namespace normalith {
namespace romance {

bool isSpanishNumberWord(const SpanishITNProcessor& spanish, std::string_view word) {
    if (holdsDigitAndHyphen(word)) return false;
    const std::string w = base::lowercased(word);
    return spanish.numberWords.contains(w) || spanish.multipliers.contains(w) || w == "y" || w == "punto" || w == "menos" || w == "más" ||
           numeralValue(w);
}

std::optional<double> parseSpanishNumber(const SpanishITNProcessor& spanish, std::string_view text) {
    const auto pieces = spaceSeparatedPieces(replacingOccurrences(base::lowercased(text), " y ", " "));
    return readTableWords(pieces, spanish.numberWords, spanish.multipliers);
}

}  // namespace romance

SpanishITNProcessor::SpanishITNProcessor()
    : numberWords({{"cero", 0},           {"un", 1},             {"uno", 1},            {"una", 1},             {"dos", 2},
                   {"tres", 3},           {"cuatro", 4},         {"cinco", 5},          {"seis", 6},            {"siete", 7},
                   {"ocho", 8},           {"nueve", 9},          {"diez", 10},          {"once", 11},           {"doce", 12},
                   {"trece", 13},         {"catorce", 14},       {"quince", 15},        {"dieciséis", 16},      {"dieciseis", 16},
                   {"diecisiete", 17},    {"dieciocho", 18},     {"diecinueve", 19},    {"veinte", 20},         {"veintiuno", 21},
                   {"veintiuna", 21},     {"veintidós", 22},     {"veintidos", 22},     {"veintitrés", 23},     {"veintitres", 23},
                   {"veinticuatro", 24},  {"veinticinco", 25},   {"veintiséis", 26},    {"veintiseis", 26},     {"veintisiete", 27},
                   {"veintiocho", 28},    {"veintinueve", 29},   {"treinta", 30},       {"cuarenta", 40},       {"cincuenta", 50},
                   {"sesenta", 60},       {"setenta", 70},       {"ochenta", 80},       {"noventa", 90},        {"cien", 100},
                   {"ciento", 100},       {"doscientos", 200},   {"doscientas", 200},   {"trescientos", 300},   {"trescientas", 300},
                   {"cuatrocientos", 400}, {"cuatrocientas", 400}, {"quinientos", 500},  {"quinientas", 500},    {"seiscientos", 600},
                   {"seiscientas", 600},  {"setecientos", 700},  {"setecientas", 700},  {"ochocientos", 800},   {"ochocientas", 800},
                   {"novecientos", 900},  {"novecientas", 900}}),
      multipliers({{"mil", 1000},
                   {"millón", 1e6},
                   {"millon", 1e6},
                   {"millones", 1e6},
                   {"millardo", 1e9},
                   {"millardos", 1e9},
                   {"billón", 1e9},
                   {"billon", 1e9},
                   {"billones", 1e9}}),
      months({"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"}),
      articleWords({"un", "una", "uno", "unos", "unas"}) {
    const romance::NumberReader read = [this](std::string_view phrase) { return romance::parseSpanishNumber(*this, phrase); };
    frame_ = std::make_unique<const romance::RomanceFrame>(
        romance::Language{romance::spanishWordCharacters, [this](std::string_view word) { return romance::isSpanishNumberWord(*this, word); },
                          read, articleWords},
        romance::spanishPasses(read, months));
}

SpanishITNProcessor::~SpanishITNProcessor() = default;

std::string SpanishITNProcessor::normalize(std::string_view text) const { return frame_->normalize(text); }

}  // namespace normalith

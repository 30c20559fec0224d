// The money, clock-time and date passes alone, before any cardinal pass.
#include "RomancePasses.h"
#include "RomanceReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace normalith::romance {
namespace {

// A row with the same text on both sides states that no pass may touch the phrase.
struct RomancePassCase {
    std::string spoken;
    std::string written;
};

// Runs the passes in list order, each on the output of the one before, so a later pass sees text
// that already holds digits and signs. The rows with EUROS, ORE and HORA need the matching done
// here to ignore case.
std::string throughPasses(const std::vector<PatternPass>& passes, const std::string& text) {
    std::string result = text;
    for (const auto& pass : passes) result = replaceRegex(result, pass.pattern, pass.block);
    return result;
}

void expectPasses(const std::vector<PatternPass>& passes, const std::vector<RomancePassCase>& cases) {
    // The spoken phrase is added to the failure message because the rows have no names; a failing
    // row does not stop the later ones.
    for (const auto& c : cases) EXPECT_EQ(throughPasses(passes, c.spoken), c.written) << c.spoken;
}

TEST(RomancePassesTest, French) {
    // Static storage builds the processor once and lets the lambda below use it without a capture.
    static const FrenchITNProcessor french;
    // The passes get their number reader as a callback, next to the month table. When the reader
    // gives no value the match is declined: in «j'ai payé vingt euros» the captured words do not
    // form a number, so the phrase stays whole.
    const auto passes = frenchPasses([](std::string_view phrase) { return parseFrenchNumber(french, phrase); }, french.months);
    // A quarter to the hour takes one from the hour and writes 45: two becomes 1h45, and one wraps
    // to 12h45, not 0h45. Minutes are padded to two digits (cinq gives 05) and sixty is refused.
    // Days 0 and 32 are refused as well. In a date the article goes, the month keeps its capitals,
    // and following words that give no year are put back unchanged.
    expectPasses(passes, {
                             {"vingt euros", "20 €"},
                             {"Vingt-deux EUROS", "22 €"},
                             {"Vingt Euros", "20 €"},
                             {"cinq dollars", "$5"},
                             {"j'ai payé vingt euros", "j'ai payé vingt euros"},  // the group is «j'ai payé vingt»
                             {"Total : vingt euros", "Total : 20 €"},
                             {"trois heures", "3h"},
                             {"quatorze heures trente", "14h30"},
                             {"trois heures cinq", "3h05"},
                             {"trois heures vingt-cinq", "3h25"},
                             {"trois heures et demie", "3h30"},
                             {"trois heures et quart", "3h15"},
                             {"deux heures moins le quart", "1h45"},
                             {"une heure moins le quart", "12h45"},
                             {"quarante heures", "40h"},  // no limit on the hour
                             {"trois heures pile", "trois heures pile"},
                             {"trois heures soixante", "trois heures soixante"},
                             {"à trois heures", "à trois heures"},
                             {"trois heures 5-3", "trois heures 5-3"},  // never read as 8
                             {"le premier mai", "1er mai"},
                             {"le 1er mai", "1er mai"},
                             {"le premier DÉCEMBRE", "1er DÉCEMBRE"},
                             {"le cinq Mars deux mille vingt", "5 Mars 2020"},
                             {"le cinq mars nous partons", "5 mars nous partons"},
                             {"trente-deux mars", "trente-deux mars"},
                             {"zéro mars", "zéro mars"},
                             // The words after a date without a year are not searched for a date again.
                             {"le premier mai puis le deux juin", "1er mai puis le deux juin"},
                             {"le cinq mars, le six avril", "5 mars, 6 avril"},
                         });
}

TEST(RomancePassesTest, Italian) {
    static const ItalianITNProcessor italian;
    // The same arrangement as in French, with the Italian reader. It refuses «tre e venti» because
    // "e" is no number piece, which is why the row where that is the hour group stays as spoken.
    const auto passes = italianPasses([](std::string_view phrase) { return parseItalianNumber(italian, phrase); }, italian.months);
    // Here the article of a clock time is kept and the hour joined to it: «le tre e mezza» gives
    // le 3:30, and «l'una» gives l'1. For a date the article is dropped. «le due meno un quarto»
    // is 2 − 1 = 1 hour and 60 − 15 = 45 minutes.
    expectPasses(passes, {
                             {"cento euro", "100 €"},
                             {"dieci dollari", "$10"},
                             {"un dollaro", "un dollaro"},
                             {"le tre e mezza", "le 3:30"},
                             {"Le tre e mezzo", "Le 3:30"},
                             {"le tre e venti", "le 3:20"},
                             {"l'una e un quarto", "l'1:15"},
                             {"le due meno un quarto", "le 1:45"},
                             {"l'una meno un quarto", "l'12:45"},
                             {"sono le tre e mezza", "sono le 3:30"},
                             {"alle tre e mezza", "alle tre e mezza"},  // no article of its own
                             {"le tre e venti e poi", "le tre e venti e poi"},  // the hour group is «tre e venti»
                             {"le tre e sessanta", "le tre e sessanta"},
                             {"ore quindici", "ore 15"},
                             {"ORE quindici", "ore 15"},
                             {"ore quindici arriviamo", "ore quindici arriviamo"},
                             {"tre ore", "3 ore"},
                             {"il primo maggio", "1° maggio"},
                             {"1o maggio", "1° maggio"},
                             {"il cinque marzo duemilaventi", "5 marzo 2020"},
                             {"il cinque marzo partiamo", "5 marzo partiamo"},
                             {"trentadue marzo", "trentadue marzo"},
                         });
}

TEST(RomancePassesTest, Spanish) {
    static const SpanishITNProcessor spanish;
    // The reader accepts "y" inside a number such as «treinta y dos», yet «tres y media» and «diez
    // y cinco» have to come out as clock times.
    const auto passes = spanishPasses([](std::string_view phrase) { return parseSpanishNumber(spanish, phrase); }, spanish.months);
    // Accents are optional in «dólares», and the dollar sign goes before the amount while the euro
    // sign follows it. «una hora» gives 1 hora, though in Italian «un dollaro» stays in words. In
    // the last row «de nuevo» has the "de" of a year but no number after it, so it is kept as
    // text.
    expectPasses(passes, {
                             {"veinte euros", "20 €"},
                             {"veinte dólares", "$20"},
                             {"veinte dolares", "$20"},
                             {"las tres y media", "las 3:30"},
                             {"a las tres y media", "a las 3:30"},
                             {"las dos y cuarto", "las 2:15"},
                             {"la una menos cuarto", "la 12:45"},
                             {"las cuatro menos cuarto", "las 3:45"},
                             {"las diez y cinco", "las 10:05"},
                             {"las diez y sesenta", "las diez y sesenta"},
                             {"dos horas", "2 horas"},
                             {"una hora", "1 hora"},
                             {"una HORA", "1 hora"},
                             {"el primero de mayo", "1º de mayo"},
                             {"cinco de mayo de dos mil veinte", "5 de mayo de 2020"},
                             {"cinco de mayo dos mil", "5 de mayo dos mil"},  // a year needs its own «de»
                             {"el cinco de mayo de nuevo", "5 de mayo de nuevo"},
                         });
}

}  // namespace
}  // namespace normalith::romance

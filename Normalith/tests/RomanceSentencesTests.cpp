// Whole sentences through the entry, in French, Italian and Spanish.
#include <normalith/Normalith.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace normalith {
namespace {

// Pairs a sentence with its final form after the whole chain, so one row can show the work of
// several passes.
struct SentenceCase {
    std::string spoken;
    std::string written;
};

void expectWritten(const char* language, const std::vector<SentenceCase>& cases) {
    // Goes through the public entry with a language code, so these rows also depend on the order
    // of the passes: money, times and dates come before plain cardinals.
    for (const auto& c : cases) EXPECT_EQ(Normalith::normalize(c.spoken, language), c.written) << c.spoken;
}

TEST(RomanceSentencesTest, French) {
    // Where a special pass declines, the cardinal pass may still act: «j'ai payé vingt euros» gets
    // 20 but keeps the word "euros", and «zéro mars» becomes 0 mars. When neighbouring number
    // words do not form one number, the first stays and reading goes on after it, so «deux trois»
    // gives deux 3. With two spaces between them both are read. «vingt-deux» stays in a sentence
    // because its joined form is no keyword, though the clock pass does read «vingt-cinq». A lone
    // "un" or "Une" stays, as it may be an article.
    expectWritten("fr", {
                            {"j'ai payé vingt euros", "j'ai payé 20 euros"},
                            {"à trois heures", "à 3 heures"},
                            {"il est trois heures", "il est 3 heures"},
                            {"Total : vingt euros", "Total : 20 €"},
                            {"prix : cinq dollars", "prix : $5"},
                            {"rendez-vous à quatorze heures trente", "rendez-vous à 14 heures 30"},  // the hour group holds every word
                            {"quatorze heures trente", "14h30"},
                            {"trois heures vingt-cinq", "3h25"},
                            {"trois heures pile", "3 heures pile"},
                            {"Le cinq mars nous partons", "5 mars nous partons"},
                            {"le premier mai puis le deux juin", "1er mai puis le 2 juin"},
                            {"trente-deux mars", "trente-deux mars"},
                            {"zéro mars", "0 mars"},
                            {"Trois, un et Une.", "3, un et Une."},
                            {"un million de personnes", "1000000 de personnes"},
                            {"vingt et un ans", "21 ans"},
                            {"quatre-vingts", "80"},
                            {"soixante-dix", "70"},
                            {"vingt-deux et dix-sept", "vingt-deux et dix-sept"},
                            {"deux  trois", "2  3"},
                            {"deux trois", "deux 3"},
                            {"deux et trois font cinq", "deux et 3 font 5"},
                            {"deux plus trois", "deux plus 3"},
                            {"et trois", "et 3"},
                            {"2 3", "2 3"},
                            {"2.5", "2.5"},
                            {"agent 007", "agent 007"},
                            {"3 millions", "3000000"},
                            {"3-4 fois, -5 degrés", "3-4 fois, -5 degrés"},
                            {"un livre neuf", "un livre 9"},
                            {"mars", "mars"},
                        });
}

TEST(RomanceSentencesTest, Italian) {
    // Since "e" is no number word, it parts two numbers instead of spoiling both: «trenta e due»
    // gives 30 e 2, and the refused time «le tre e venti e poi» still gets 3 and 20. Digits with
    // leading zeros, as in 007 or the minutes of 3:05, must not be read as cardinals and
    // shortened. «un milione» is converted although "un" alone is kept.
    expectWritten("it", {
                            {"sono le tre e mezza", "sono le 3:30"},
                            // Minutes below ten keep their zero through the cardinal pass
                            {"le tre e cinque", "le 3:05"},
                            {"l'una e nove", "l'1:09"},
                            {"codice 007", "codice 007"},
                            {"alle tre e mezza", "alle 3 e mezza"},
                            {"le tre e venti e poi", "le 3 e 20 e poi"},
                            {"ore quindici arriviamo", "ore 15 arriviamo"},
                            {"costa cento euro", "costa 100 euro"},
                            {"cento euro", "100 €"},
                            {"il primo maggio", "1° maggio"},
                            {"tre", "3"},
                            {"uno, Una e un", "uno, Una e un"},
                            {"un milione", "1000000"},
                            {"ventitré e ventitre", "23 e 23"},
                            {"ventuno", "21"},
                            {"nel duemilaventi", "nel 2020"},
                            {"centoventi", "120"},
                            {"tu sei", "tu 6"},
                            {"vento e settembre", "vento e settembre"},
                            {"trenta e due", "30 e 2"},
                            {"più tre", "più 3"},
                            {"tremolo", "tremolo"},
                            {"tre quattro", "tre 4"},
                        });
}

TEST(RomanceSentencesTest, Spanish) {
    // «cinco de mayo dos mil» takes two passes: the date pass writes 5 de mayo and leaves the
    // rest, then the cardinal pass writes 2000. As "y" is a number word here, «veintidós y
    // veintidos» is tried as one number and fails; its first word stays and only the second
    // becomes 22. The Italian row with "e" converts both. «una hora» becomes 1 hora through the
    // hour pass, while "una" alone is kept.
    expectWritten("es", {
                            {"a las tres y media", "a las 3:30"},
                            {"las diez y cinco", "las 10:05"},
                            {"la una y nueve", "la 1:09"},
                            {"las 07:05", "las 07:05"},
                            {"cinco de mayo dos mil", "5 de mayo 2000"},
                            {"el primero de mayo", "1º de mayo"},
                            {"cuesta veinte dólares", "cuesta 20 dólares"},
                            {"veinte dólares", "$20"},
                            {"tres", "3"},
                            {"un una uno unos unas", "un una uno unos unas"},
                            {"treinta y dos", "32"},
                            {"veintidós y veintidos", "veintidós y 22"},
                            {"en mil novecientos noventa y nueve", "en 1999"},
                            {"uno y dos", "uno y 2"},
                            {"y", "y"},
                            {"dos más tres", "dos más 3"},
                            {"dos billones", "2000000000"},
                            {"veintiún", "veintiún"},
                            {"una hora", "1 hora"},
                            {"dos horas", "2 horas"},
                        });
}

// The limit is the one formatDouble applies, the signed 64-bit range. In the last check ten times
// "cent" is 100^10 = 10^20, beyond about 9.22 × 10^18; once the first word is left alone, the
// other nine give 10^18, which fits.
TEST(RomanceSentencesTest, ValuesTooLargeForAnIntegerStayAsWritten) {
    for (const char* language : {"fr", "it", "es"}) {
        SCOPED_TRACE(language);
        // The amount reads as a number but cannot be written as an integer, so neither the digits
        // nor the word "euros" may change.
        EXPECT_EQ(Normalith::normalize("1e300 euros", language), "1e300 euros");
        EXPECT_EQ(Normalith::normalize("1234567890123456789012345", language), "1234567890123456789012345");
        // This is 2^63 − 1, which fits 64 bits but not a double: it rounds up to 2^63 and falls
        // out of range. Keeping the text avoids writing a rounded value.
        EXPECT_EQ(Normalith::normalize("9223372036854775807", language), "9223372036854775807");
    }
    // The overflowing product declines at its first word; the scale word alone still reads.
    EXPECT_EQ(Normalith::normalize("1e300 milliards", "fr"), "1e300 1000000000");
    // 1e300 × 10^9 exceeds the largest double, about 1.8 × 10^308, so the product is infinite and
    // has no written form.
    EXPECT_EQ(Normalith::normalize("1e300 miliardi", "it"), "1e300 1000000000");
    EXPECT_EQ(Normalith::normalize("1e300 billones", "es"), "1e300 1000000000");
    // 10^20 hours are declined by the clock pass; the cardinal pass writes 10^18 after the first word.
    EXPECT_EQ(Normalith::normalize("cent cent cent cent cent cent cent cent cent cent heures", "fr"),
              "cent 1000000000000000000 heures");
}

}  // namespace
}  // namespace normalith

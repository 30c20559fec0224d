/*
 * Checks the titles that TranscriptionLanguageDisplay gives to language codes, one table row per
 * code and locale.
 */
#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>

#include <base/Localizer.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

TEST(TranscriptionLanguageDisplayTest, NamesCodesInTheGivenLocale) {
    const std::string automatic = base::Localizer::string("SonatraSettings", "Shared.AutoDetectOption");
    // Stops if the lookup hands back its key, since the two auto rows would then compare against a
    // key.
    ASSERT_NE(automatic, "Shared.AutoDetectOption");
    struct Case {
        const char* code;
        const char* locale;
        std::string title;
    };
    // Only the exact lower-case auto gets the automatic title; AUTO does not and, like the unknown
    // xx, appears in capitals. Hyphen and underscore both work as separators, as zh-Hans and
    // zh_Hant show.
    const Case cases[] = {
        {"auto", "en", automatic},
        {"auto", "de", automatic},
        {"AUTO", "en", "AUTO"},
        {"en", "en", "English"},
        {"en", "de", "Englisch"},
        {"zh-Hans", "en", "Chinese (Simplified)"},
        {"zh-Hans", "de", "Chinesisch (Vereinfacht)"},
        {"zh_Hant", "en", "Chinese (Traditional)"},
        {"zh_Hant", "de", "Chinesisch (Traditionell)"},
        {"pt-BR", "en", "Portuguese (Brazil)"},
        {"pt-BR", "de", "Portugiesisch (Brasilien)"},
        {"yue", "en", "Cantonese"},
        {"yue", "de", "Kantonesisch"},
        {"xx", "en", "XX"},
        {"xx", "de", "XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " in " + c.locale);
        EXPECT_EQ(TranscriptionLanguageDisplay::title(c.code, c.locale), c.title);
    }
}

}  // namespace
}  // namespace sonatrasettings

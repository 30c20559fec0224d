/*
 * Tests how a language is chosen for a text and what the public entry then writes. A scripted
 * recognizer returns a fixed answer and records the texts it was asked about, so the tests can
 * check both the chosen language and whether detection ran at all. The real CLD2 recognizer then
 * goes through the same resolution, and the last two tests call the static entry, first from one
 * thread and then from eight at once.
 */
#include <normalith/Cld2LanguageRecognizer.h>
#include "LanguageResolution.h"
#include <normalith/testing/ScriptedLanguageRecognizer.h>

#include <normalith/Normalith.h>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace normalith {
namespace {

using testing::ScriptedLanguageRecognizer;

TEST(NormalithTest, HintsNameALanguageByTheirFirstLetters) {
    struct Case {
        const char* hint;
        const char* language;
    };
    // Blanks around the hint and its letter case are ignored, and the first two letters decide, so
    // "estonian" is taken for "es". "jp" and "kr" are accepted for "ja" and "ko". An explicit hint
    // that fits no language gives "unknown" and does not fall back to detection.
    const Case cases[] = {
        {"EN", "en"},      {" zh-Hant ", "zh"}, {"zh_CN", "zh"},   {"jp", "ja"},         {"ja-JP", "ja"},
        {"japanese", "ja"}, {"kr", "ko"},       {"ko-KR", "ko"},   {"kor", "ko"},        {"fr-CA", "fr"},
        {"español", "es"}, {"estonian", "es"},  {"it", "it"},      {"de", "unknown"},    {"yue", "unknown"},
        {"chinese", "unknown"}, {"x", "unknown"}, {"e\u0301n", "unknown"},  // é is no e
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        // The script says "fr" while the text is Chinese, so an answer leaking from either shows
        // as a mismatch in most rows; the record of questions covers the row that expects "fr"
        // itself.
        const ScriptedLanguageRecognizer recognizer("fr");
        EXPECT_EQ(resolveLanguage("三点半", c.hint, recognizer), c.language);
        EXPECT_TRUE(recognizer.asked().empty()) << "an explicit hint needs no detection";
    }
    // An empty hint means the same as "auto".
    for (const char* detect : {"AUTO", "", " auto "}) {
        SCOPED_TRACE(detect);
        const ScriptedLanguageRecognizer recognizer("fr");
        EXPECT_EQ(resolveLanguage("Bonjour", detect, recognizer), "fr");
        // The recognizer is asked exactly once, with the complete text.
        EXPECT_EQ(recognizer.asked(), std::vector<std::string>{"Bonjour"});
    }
}

TEST(NormalithTest, DetectionFallsFromTheRecognizerToTheFirstCJKCharacter) {
    struct Case {
        std::optional<std::string> recognized;
        const char* text;
        const char* language;
        // Defaults to true, so only the rows settled before detection need to spell it out.
        bool asksRecognizer = true;
    };
    // The order is: 時 or 円 means Japanese at once, then a recognizer answer that maps to a
    // supported language, then the script of the first CJK character. "de" is not supported, so
    // "Guten Tag 안녕" falls through to its Hangul and gives "ko". If that first character is an
    // ideograph, kana anywhere in the text makes it "ja", otherwise it is "zh".
    const Case cases[] = {
        {std::nullopt, "123", "unknown"},
        {"de", "Guten Tag", "unknown"},
        {"de", "Guten Tag 안녕", "ko"},
        {"zh-Hant", "我等了很久", "zh"},
        {"ja", "abc", "ja"},
        {"en", "hello", "en"},
        {std::nullopt, "abc 한국 漢字", "ko"},
        {std::nullopt, "漢字とかな", "ja"},       // an ideograph first, a kana anywhere
        {std::nullopt, "漢字 abc", "zh"},
        {std::nullopt, "カタカナ", "ja"},
        {"zh", "三時十五分", "ja", false},        // 時 decides before the recognizer
        {"ko", "五百円", "ja", false},
        {"zh-Hant", "我等了十六七個小時", "ja", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptedLanguageRecognizer recognizer(c.recognized);
        EXPECT_EQ(resolveLanguage(c.text, "auto", recognizer), c.language);
        // Comparing the count also catches a second, needless question.
        EXPECT_EQ(recognizer.asked().size(), c.asksRecognizer ? 1u : 0u);
    }
}

TEST(NormalithTest, KanaAreHiraganaAndKatakana) {
    EXPECT_TRUE(hasJapaneseKana("漢字とかな"));
    EXPECT_TRUE(hasJapaneseKana("\u30FF"));
    EXPECT_FALSE(hasJapaneseKana("漢字"));
    EXPECT_FALSE(hasJapaneseKana(""));
    EXPECT_FALSE(hasJapaneseKana("\u3100"));  // bopomofo
}

TEST(NormalithTest, CLD2RecognizesPlainProse) {
    struct Case {
        const char* text;
        const char* language;
    };
    // Statistical detection needs some length to be dependable, hence whole sentences. The
    // Latin-script rows can pass only through the recognizer, because the fallback looks for CJK
    // characters; the Chinese, Japanese and Korean rows could also pass through that fallback.
    const Case cases[] = {
        {"The weather was lovely this morning, so we walked along the river and talked about our plans "
         "for the summer holidays.", "en"},
        {"Ce matin, nous avons pris le petit déjeuner sur la terrasse avant de partir à la gare pour rendre "
         "visite à nos amis.", "fr"},
        {"Esta mañana fuimos al mercado para comprar frutas y verduras frescas, y después comimos juntos en "
         "casa de mis padres.", "es"},
        {"Questa mattina siamo andati al mercato per comprare frutta e verdura fresca, e poi abbiamo pranzato "
         "insieme a casa dei nonni.", "it"},
        {"今天早上我们去公园散步，然后在附近的饭馆吃了午饭，下午回家休息。", "zh"},
        {"今日はとても良い天気だったので、友達と一緒に公園へ散歩に行きました。", "ja"},
        {"오늘은 날씨가 아주 좋아서 친구들과 함께 공원에 산책하러 갔습니다.", "ko"},
        {"123", "unknown"},
    };
    const Cld2LanguageRecognizer recognizer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(resolveLanguage(c.text, "", recognizer), c.language);
    }
    // Resolution turns a missing answer into "unknown", so the recognizer is asked directly to
    // show that it gives none for bare digits.
    EXPECT_EQ(recognizer.dominantLanguage("123"), std::nullopt);
}

TEST(NormalithTest, EntryRoutesToTheResolvedLanguage) {
    struct Case {
        const char* text;
        const char* language;
        const char* written;
    };
    // The hint is trimmed but the text is not. Blank text, an unsupported hint, and a text holding
    // nothing the chosen language rewrites all come back unchanged, as "十二本书" does under "ko-KR".
    const Case cases[] = {
        {"  \n\t ", "zh", "  \n\t "},
        {"", "auto", ""},
        {" 十二本书 ", " zh-Hant ", " 12本书 "},  // the processor gets the text untrimmed
        {"十二本书", "ko-KR", "十二本书"},
        {"스물다섯 살", "kr", "25 살"},
        {"五百円", "", "¥500"},
        {"十二本书", "de", "十二本书"},
        {"twenty five", "EN", "25"},
        {"vingt euros", "fr-CA", "20 €"},
        {"tre ore", "it", "3 ore"},
        {"dos horas", "español", "2 horas"},
        {"我等了十六七個小時", "auto", "我等了十六七個小時"},  // Japanese by its 時, which stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.language);
        EXPECT_EQ(Normalith::normalize(c.text, c.language), c.written);
    }
}

TEST(NormalithConcurrencyTest, ThreadsRacingForFirstUseGetTheSingleThreadResults) {
    struct Case {
        const char* text;
        const char* language;
        const char* written;
    };
    // Ten rows over six languages, some named and some detected, so the threads meet in the
    // detection path as well as in the processors.
    const Case cases[] = {
        {"星期三下午三点半", "zh", "星期三3:30p.m."},
        {"二零二三年五月六日", "auto", "2023/05/06"},
        {"三時十五分", "ja", "3:15"},
        {"一万五千円", "auto", "¥15000"},
        {"세 시 삼십 분", "ko", "3:30"},
        {"이천이십사년 삼월 오일", "auto", "2024년 03월 05일"},
        {"twenty five", "en", "25"},
        {"le premier mai", "fr", "1er mai"},
        {"le tre e mezza", "it", "le 3:30"},
        {"las tres y media", "es", "las 3:30"},
    };
    constexpr int threadCount = 8;
    // Holds every thread until all eight have arrived; without it the early threads could finish
    // their first calls before the later ones start.
    std::latch start(threadCount);
    // Sized before any thread starts and not resized afterwards. Each thread appends only to its
    // own inner vector, so no lock is needed.
    std::vector<std::vector<std::string>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is captured by value because the loop changes it while threads are running; the rest
        // is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = 0; i < std::size(cases); ++i) {
                    // Each thread begins with another language, so first uses collide.
                    const auto& c = cases[(i + static_cast<std::size_t>(t)) % std::size(cases)];
                    results[static_cast<std::size_t>(t)].push_back(Normalith::normalize(c.text, c.language));
                }
            }
        });
    }
    // Joining first makes every result complete and visible to this thread before the comparison
    // reads it.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < threadCount; ++t) {
        for (std::size_t k = 0; k < results[static_cast<std::size_t>(t)].size(); ++k) {
            // Repeats the threads' row arithmetic for the flat index k. For thread 3 and k = 27,
            // the position within the round is 27 % 10 = 7, and (7 + 3) % 10 = 0 selects row 0,
            // the one that thread used in its third round.
            const auto& c = cases[(k % std::size(cases) + static_cast<std::size_t>(t)) % std::size(cases)];
            EXPECT_EQ(results[static_cast<std::size_t>(t)][k], c.written) << c.text;
        }
    }
}

}  // namespace
}  // namespace normalith

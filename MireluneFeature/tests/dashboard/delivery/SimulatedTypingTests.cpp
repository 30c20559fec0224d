/*
 * Runs simulated typing against a recorder instead of a desktop, so that the keys, insertions,
 * erasures and pauses of a run can be compared with expected lines. A rig starts a run, moves the
 * manual clock past its pauses and merges the recorded events with the noted pauses into one
 * timeline. The tests then vary the language, speed, draws, cancellation and refused keys.
 * Tokenizing, readings and script detection are checked directly, without a run. The last test
 * leaves the manual clock for the real one, because it is about two runs overlapping in time.
 */
#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>
#include <mirelunefeature/dashboard/SimulatedTyping.h>

#include <normalith/testing/ScriptedLanguageRecognizer.h>
#include <platform/SerialQueue.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>

namespace mirelunefeature {
using namespace mirelunefeature::TextInputInjection;
using TypingKeyEvent = platform::testing::RecordingSyntheticInput::KeyEvent;
using Lines = std::vector<std::string>;

namespace {

// The manual clock, noting each pause a run asks for between the events it posts.
class PauseNotingScheduler final : public platform::Scheduler {
public:
    // Only references are kept, so the clock and the recorder must outlive this scheduler.
    PauseNotingScheduler(platform::testing::ManualScheduler& clock, platform::testing::RecordingSyntheticInput& input)
        : clock_(clock), input_(input) {}

    base::Date now() const override { return clock_.now(); }
    platform::Duration uptime() const override { return clock_.uptime(); }
    platform::TimerHandle after(platform::Duration delay, platform::Work work, platform::QueueHandle queue) override {
        // A delay of zero only moves work to a queue and is no pause of the typing, so it is
        // passed on without being noted.
        if (delay.count() > 0) {
            std::lock_guard lock(mutex_);
            // The event count gives the pause its place in the timeline: typing "a" posts a down
            // and an up, so the pause after it is noted as (2, 0.077).
            pauses_.push_back({input_.events().size(), delay.count()});
        }
        return clock_.after(delay, std::move(work), queue);
    }
    // (events posted before it, seconds)
    std::vector<std::pair<std::size_t, double>> pauses() const {
        // A copy is handed out under the lock, so a test can walk through it while a run on
        // another thread may still add pauses.
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    platform::testing::ManualScheduler& clock_;
    platform::testing::RecordingSyntheticInput& input_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::size_t, double>> pauses_;
};

// One typing run's world: the recorder, the manual clock, draws fixed at one end of their
// interval, the real MeCab and a typing queue of its own.
struct TypingRig {
    bool applicationReady = (platform::testing::ensureApplication(), true);  // before the queue
    platform::testing::ManualScheduler clock;
    platform::testing::RecordingSyntheticInput input;
    // Members are built in the order they are declared, so the clock and recorder must stay above
    // the scheduler, and everything the typist refers to above the typist.
    PauseNotingScheduler scheduler{clock, input};
    platform::SerialQueue queue{"com.mirelune.typing"};
    std::unique_ptr<JapaneseWordSegmenter> segmenter = makeMecabJapaneseWordSegmenter();
    normalith::testing::ScriptedLanguageRecognizer recognizer;
    bool drawHigh = false;
    // The draw reads drawHigh each time it is called, so a test may set the flag after building
    // the rig. It captures the rig's address, so a rig must not be copied or moved.
    Typist typist{input, scheduler, queue.handle(), recognizer, *segmenter,
                  [this](double low, double high) { return drawHigh ? high : low; }};
    // Holds the task of each run for as long as the rig lives, since start returns only the flag.
    std::vector<QCoro::Task<void>> runs;

    explicit TypingRig(std::optional<std::string> language = "en") : recognizer(std::move(language)) {}

    // Starts a run; the flag tells when it has ended.
    std::shared_ptr<bool> start(std::string text, double multiplier = 1.0, base::CancellationToken token = {}) {
        // The flag is shared between the caller and the coroutine, so it stays valid whichever of
        // them finishes first.
        auto ended = std::make_shared<bool>(false);
        // This lambda is a temporary, gone once the statement ends, while its coroutine is still
        // suspended. Captures would die with it, so everything is passed as a parameter, which the
        // coroutine's frame keeps. Only the typist goes by reference, and that belongs to the rig.
        runs.push_back([](const Typist& with, std::string t, double m, base::CancellationToken c, std::shared_ptr<bool> e) -> QCoro::Task<void> {
            co_await simulateKeyboardTyping(with, std::move(t), m, std::move(c));
            *e = true;
        }(typist, std::move(text), multiplier, std::move(token), ended));
        clock.runDue();
        return ended;
    }
    Lines type(std::string text, double multiplier = 1.0) {
        const auto ended = start(std::move(text), multiplier);
        // A thousand seconds is far more than the pauses of these short texts add up to, so one
        // step carries the run to its end. Events still waiting for the test's thread are then
        // handled before the flag is read.
        clock.advance(platform::Duration(1000));
        platform::testing::processEvents();
        EXPECT_TRUE(*ended);
        return timeline();
    }

    // The run as lines: "key 4 shift H" (a key's down and up), "insert 中", "backspace",
    // "pause 0.077".
    Lines timeline() const {
        Lines lines;
        const auto events = input.events();
        const auto pauses = scheduler.pauses();
        std::size_t nextPause = 0;
        // The loop goes one past the last event so that closing pauses are not lost: after "a"
        // there are two events, and its pause is noted at index 2.
        for (std::size_t index = 0; index <= events.size(); ++index) {
            // Several pauses can share one index, as after the "i" of "Hi,", where the letter's
            // 0.077 and the word's 0.360 both follow event 4. One pass is enough because the noted
            // counts never fall.
            for (; nextPause < pauses.size() && pauses[nextPause].first == index; ++nextPause) {
                char line[32];
                std::snprintf(line, sizeof line, "pause %.3f", pauses[nextPause].second);
                lines.push_back(line);
            }
            if (index == events.size()) break;
            const auto* key = std::get_if<TypingKeyEvent>(&events[index]);
            if (!key || !key->isDown) continue;
            // The location is tested first, so an inserted character is never named by its key
            // code. Any flags at all are shown as "shift", and a key without text leaves the space
            // after its code bare.
            if (key->details.location == platform::EventTapLocation::annotatedSession) lines.push_back("insert " + *key->details.text);
            else if (key->macKeyCode == 51) lines.push_back("backspace");
            else lines.push_back("key " + std::to_string(key->macKeyCode) + (key->flags ? " shift " : " ") + key->details.text.value_or(""));
        }
        return lines;
    }
    // Unlike the timeline this keeps key-ups too, so a test can look at both halves of a key
    // press.
    std::vector<TypingKeyEvent> keyEvents() const {
        std::vector<TypingKeyEvent> keys;
        for (const auto& event : input.events())
            if (const auto* key = std::get_if<TypingKeyEvent>(&event)) keys.push_back(*key);
        return keys;
    }
};

// Joins the parts in the order given, each of them once.
Lines repeated(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// A letter draws from 0.077 to 0.143 s, and punctuation or a space from 0.049 to 0.091 s. A word
// with more text after it adds a second pause of 0.360 to 0.540 s: "Hi" gets one, but "Bo" ends
// the text and does not.
TEST(SimulatedTypingTest, LatinTextKeyByKeyWithItsPausesAtEitherEndOfTheDraws) {
    struct Case {
        const char* name;
        std::string text;
        bool drawHigh;
        Lines expected;
    };
    const Case cases[] = {
        {"low draws", "Hi, Bo", false,
         {"key 4 shift H", "pause 0.077", "key 34 i", "pause 0.077", "pause 0.360", "key 43 ,", "pause 0.049", "key 49  ",
          "pause 0.049", "key 11 shift B", "pause 0.077", "key 31 o", "pause 0.077"}},
        {"high draws", "Hi, Bo", true,
         {"key 4 shift H", "pause 0.143", "key 34 i", "pause 0.143", "pause 0.540", "key 43 ,", "pause 0.091", "key 49  ",
          "pause 0.091", "key 11 shift B", "pause 0.143", "key 31 o", "pause 0.143"}},
        // é is a letter of a word, so it takes the word's pauses.
        {"keyless characters are inserted", "~`\xC3\xA9\n\t", false,
         {"insert ~", "pause 0.049", "insert `", "pause 0.049", "insert \xC3\xA9", "pause 0.077", "pause 0.360", "insert \n",
          "pause 0.049", "insert \t", "pause 0.049"}},
        {"nothing to type", "", false, {}},
    };
    for (const Case& c : cases) {
        TypingRig rig;
        rig.drawHigh = c.drawHigh;
        EXPECT_EQ(rig.type(c.text), c.expected) << c.name;
        for (const auto& key : rig.keyEvents()) {
            // 36, 48 and 50 are the Mac key codes of Return, Tab and the grave accent. Newline,
            // tab and backtick must arrive as insertions, never as presses of those keys.
            EXPECT_TRUE(key.macKeyCode != 36 && key.macKeyCode != 48 && key.macKeyCode != 50) << c.name << ": key " << key.macKeyCode;
            // For a key-down both sides are the same value, so the comparison only tests key-ups.
            EXPECT_EQ(key.details.text, key.isDown ? key.details.text : std::optional<std::string>("")) << "a key-up carries an empty text";
        }
    }
}

TEST(SimulatedTypingTest, TheMultiplierDividesEveryPauseAndNeverMakesOneLongerThanTenTimes) {
    struct Case {
        double multiplier;
        double pause;
    };
    // With low draws a letter's pause is 0.077 s, and 2.0 halves it. 0.05 would make it 1.54 s but
    // is held at 0.77 s, as are zero and negative values. NaN compares false with every number, so
    // the limit must also be what a failed comparison falls back to.
    const Case cases[] = {{1.0, 0.077}, {2.0, 0.0385}, {0, 0.77}, {-1, 0.77}, {0.05, 0.77}, {std::numeric_limits<double>::quiet_NaN(), 0.77}};
    for (const Case& c : cases) {
        TypingRig rig;
        EXPECT_EQ(rig.type("a", c.multiplier).front(), "key 0 a");
        const auto pauses = rig.scheduler.pauses();
        // Stops this test if there is no pause, because front() on an empty vector is undefined.
        ASSERT_EQ(pauses.size(), 1u) << c.multiplier;
        EXPECT_NEAR(pauses.front().second, c.pause, 1e-9) << c.multiplier;
    }
}

// The "1" is a literal of its own because a hex escape swallows every hex digit after it, and
// would otherwise take the 1 into the last byte. It has no initial to erase, so it goes by its key
// but still takes the 0.200 s of a finished character.
TEST(SimulatedTypingTest, ChineseTypesEachInitialErasesItAndInsertsTheCharacter) {
    TypingRig rig("zh");
    // 中 romanises to zhong, 文 to wen; the initial's pause is twice its Backspace's.
    EXPECT_EQ(rig.type("\xE4\xB8\xAD\xE6\x96\x87" "1"),
              (Lines{"key 6 z", "pause 0.160", "backspace", "pause 0.080", "insert \xE4\xB8\xAD", "pause 0.200",  //
                     "key 13 w", "pause 0.160", "backspace", "pause 0.080", "insert \xE6\x96\x87", "pause 0.200",  //
                     "key 18 1", "pause 0.200"}));
}

TEST(SimulatedTypingTest, JapaneseTypesEachWordsReadingErasesItAndTypesTheWord) {
    TypingRig rig("ja");
    const Lines reading = {"insert \xE3\x81\xA8", "pause 0.128", "insert \xE3\x81\x86", "pause 0.128", "insert \xE3\x81\x8D",
                           "pause 0.128", "insert \xE3\x82\x87", "pause 0.128", "insert \xE3\x81\x86", "pause 0.128"};  // とうきょう
    // One Backspace for each character of the reading, the small ょ counting as one: five typed,
    // five erased. Fewer would leave kana in front of the word.
    const Lines erasing = {"backspace", "pause 0.030", "backspace", "pause 0.030", "backspace", "pause 0.030",
                           "backspace", "pause 0.030", "backspace", "pause 0.030"};
    // The 0.320 is the word's own pause, on top of the 0.128 after its last character.
    const Lines word = {"insert \xE6\x9D\xB1", "pause 0.128", "insert \xE4\xBA\xAC", "pause 0.128", "pause 0.320"};  // 東京
    // A Latin word and a space inside Japanese text go key by key, with no pause at their end.
    const Lines latin = {"key 49  ", "pause 0.096", "key 31 o", "pause 0.096", "key 40 k", "pause 0.096"};
    EXPECT_EQ(rig.type("\xE6\x9D\xB1\xE4\xBA\xAC ok"), repeated({reading, erasing, word, latin}));
}

TEST(SimulatedTypingTest, ScriptsByLanguageAndCharacters) {
    const std::string han = "\xE4\xB8\xAD\xE6\x96\x87", kana = "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA";
    struct Case {
        std::string text;
        std::optional<std::string> language;
        ScriptType expected;
    };
    // A recognised Chinese or Japanese decides by itself, region or script subtag included, so
    // kana under "zh" counts as Chinese. Otherwise the characters decide: kana under "en" is
    // Japanese, and Han with no language is Chinese.
    const Case cases[] = {
        {han, "ja", ScriptType::japanese}, {han, "zh-Hant", ScriptType::chinese}, {han, std::nullopt, ScriptType::chinese},
        {kana, "zh", ScriptType::chinese}, {kana, "en", ScriptType::japanese},    {"hello", "en", ScriptType::latin},
    };
    for (const Case& c : cases) {
        const normalith::testing::ScriptedLanguageRecognizer recognizer(c.language);
        EXPECT_EQ(detectLanguageScript(recognizer, c.text), c.expected) << c.text << " " << c.language.value_or("none");
    }
}

TEST(SimulatedTypingTest, TokenizersAndReadings) {
    struct Case {
        std::string text;
        std::vector<WordToken> expected;
    };
    // The flag marks words. A straight apostrophe stays inside its word, digits join letters, and
    // neighbouring characters outside words share one token, as "\n\n" does.
    const Case cases[] = {
        {"don't stop", {{"don't", true}, {" ", false}, {"stop", true}}},
        {"it\xE2\x80\x99s", {{"it", true}, {"\xE2\x80\x99", false}, {"s", true}}},  // the typographic apostrophe
        {"abc123 x", {{"abc123", true}, {" ", false}, {"x", true}}},
        {"a\n\nb", {{"a", true}, {"\n\n", false}, {"b", true}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokenizeEnglish(c.text), c.expected) << c.text;

    const auto segmenter = makeMecabJapaneseWordSegmenter();
    // MeCab leaves whitespace out of its words, so the two spaces before "ok" survive only if the
    // tokenizer puts them back. Lost text here would be text never typed.
    for (const std::string text : {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xB8\xE8\xA1\x8C\xE3\x81\x8F", "\xF0\x9F\x98\x80\xE6\x9D\xB1\xE4\xBA\xAC  ok\xE3\x80\x82", ""}) {
        const auto pieces = tokenizeJapanese(*segmenter, text);
        std::string joined;
        for (const auto& piece : pieces) joined += piece;
        EXPECT_EQ(joined, text) << "the pieces are the text";
    }
    EXPECT_EQ(tokenizeJapanese(*segmenter, "\xF0\x9F\x98\x80\xE6\x9D\xB1\xE4\xBA\xAC").back(), "\xE6\x9D\xB1\xE4\xBA\xAC")
        << "an emoji before a word keeps the word whole";
    EXPECT_EQ(japaneseToHiragana(*segmenter, "\xE6\x9D\xB1\xE4\xBA\xAC"), "\xE3\x81\xA8\xE3\x81\x86\xE3\x81\x8D\xE3\x82\x87\xE3\x81\x86");
    EXPECT_EQ(japaneseToHiragana(*segmenter, "xyzzy"), "xyzzy") << "a word without a reading stands for itself";
}

TEST(SimulatedTypingTest, CancellingStopsAtTheNextCheckButCompletesAChineseCharacter) {
    struct Case {
        const char* name;
        std::optional<std::string> language;
        std::string text;
        // Counts downs and ups separately, so 2 means one whole key press and 4 means two.
        std::size_t cancelAfterEvents;
        Lines expected;
    };
    // A Chinese character under way is finished, since stopping after "z" would leave that letter
    // in the user's text; 文 is then never begun. A Japanese reading is simply cut off: と and う
    // stay, with no Backspace and no word after them.
    const Case cases[] = {
        {"during a Latin word", "en", "ab", 2, {"key 0 a"}},
        {"right after a Chinese initial", "zh", "\xE4\xB8\xAD\xE6\x96\x87", 2, {"key 6 z", "backspace", "insert \xE4\xB8\xAD"}},
        {"during a Japanese reading", "ja", "\xE6\x9D\xB1\xE4\xBA\xAC", 4, {"insert \xE3\x81\xA8", "insert \xE3\x81\x86"}},
    };
    for (const Case& c : cases) {
        TypingRig rig(c.language);
        base::CancellationToken token;
        // The token is passed by value, yet cancelling the test's own copy stops the run, because
        // copies share their state. The clock then moves in steps of 0.01 s, shorter than the
        // pauses these cases are cancelled in, so the run is caught before its next character.
        const auto ended = rig.start(c.text, 1.0, token);
        while (rig.input.events().size() < c.cancelAfterEvents && !*ended) rig.clock.advance(platform::Duration(0.01));
        token.cancel();
        // A step of no length lets work that is already due run first, before the long step makes
        // the pending pause run out as well.
        rig.clock.advance(platform::Duration(0));
        rig.clock.advance(platform::Duration(1000));
        platform::testing::processEvents();
        EXPECT_TRUE(*ended) << c.name;
        Lines keys;
        for (const auto& line : rig.timeline())
            if (!line.starts_with("pause")) keys.push_back(line);
        EXPECT_EQ(keys, c.expected) << c.name;
    }
}

TEST(SimulatedTypingTest, AKeyThatCannotBeMadeTypesNeitherOfItsEventsAndNoEventComesFromTheMainThread) {
    TypingRig rig;
    // Only the key-up of b is refused, yet its key-down must be missing too, or b would stay
    // pressed. The pause for b is still taken, hence two pauses in a row.
    rig.input.refusesKeyEvent = [](const TypingKeyEvent& key) { return key.macKeyCode == 11 && !key.isDown; };
    EXPECT_EQ(rig.type("ab"), (Lines{"key 0 a", "pause 0.077", "pause 0.077", }));
    // The test itself runs on the main thread, so its own id is the one that must not appear among
    // the posting threads.
    for (const auto thread : rig.input.postingThreads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(SimulatedTypingTest, ACharacterTheLayoutLacksIsPastedInItsPlaceFromTheMainThread) {
    struct Case {
        const char* name;
        const char* text;
        std::function<bool(const TypingKeyEvent&)> refuses;
        Lines keys;
        std::vector<std::pair<std::size_t, std::string>> pasted;  // (key events before it, character)
    };
    const auto insertion = [](const TypingKeyEvent& key) { return key.details.location == platform::EventTapLocation::annotatedSession; };
    // In both cases "a" posts two events and the refused é none, so é is pasted at count 2. The
    // run has to wait for the paste, or the events of "c" could already be counted. In the second
    // case b is refused as well and is pasted at 2, after é.
    const Case cases[] = {
        {"no insertion", "a\xC3\xA9" "c", insertion, {"key 0 a", "key 8 c"}, {{2, "\xC3\xA9"}}},
        {"no key for b either", "a\xC3\xA9" "b", [&](const TypingKeyEvent& key) { return insertion(key) || key.macKeyCode == 11; }, {"key 0 a"},
         {{2, "\xC3\xA9"}, {2, "b"}}},
    };
    for (const Case& c : cases) {
        TypingRig rig;
        rig.input.refusesKeyEvent = c.refuses;
        std::vector<std::pair<std::size_t, std::string>> pasted;
        std::vector<std::thread::id> threads;
        // The run takes the typist by reference, so a paste function set here, before type is
        // called, is the one it uses.
        rig.typist.paste = [&](const std::string& character) {
            pasted.emplace_back(rig.input.events().size(), character);
            threads.push_back(std::this_thread::get_id());
        };
        Lines keys;
        for (const auto& line : rig.type(c.text))
            if (!line.starts_with("pause")) keys.push_back(line);
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(pasted, c.pasted) << c.name;
        for (const auto thread : threads) EXPECT_EQ(thread, std::this_thread::get_id()) << c.name;
    }
}

TEST(SimulatedTypingConcurrencyTest, ASupersedingRunNeverSplitsACharacterOfTheOther) {
    // Both runs post from the typing queue at once, on the real clock.
    platform::testing::ensureApplication();
    platform::testing::RecordingSyntheticInput input;
    platform::SerialQueue queue{"com.mirelune.typing"};
    const auto segmenter = makeMecabJapaneseWordSegmenter();
    const normalith::testing::ScriptedLanguageRecognizer recognizer("en");
    const Typist typist{input, platform::Scheduler::shared(), queue.handle(), recognizer, *segmenter, {}};
    base::CancellationToken first;
    int ended = 0;
    // This lambda does capture, and its coroutines reach the captures through the lambda object.
    // It therefore needs a name and must outlive both tasks, which are declared after it.
    auto run = [&](std::string text, double multiplier, base::CancellationToken token) -> QCoro::Task<void> {
        co_await simulateKeyboardTyping(typist, std::move(text), multiplier, std::move(token));
        ++ended;
    };
    // At fifty times the speed a letter's 0.077 to 0.143 s shrinks to about 1.5 to 2.9 ms, so
    // twenty letters keep the older run busy only briefly.
    auto older = run("aaaaaaaaaaaaaaaaaaaa", 50, first);
    // Six events are three whole letters, which puts the older run in the middle of its text when
    // it is cancelled.
    platform::testing::eventually([&] {
        platform::testing::processEvents();
        return input.events().size() >= 6;
    });
    first.cancel();
    // Started straight after the cancellation, without waiting for the older run to end, so that
    // the two can meet on the queue.
    auto newer = run("bbbbbbbbbb", 50, {});
    EXPECT_TRUE(platform::testing::eventually([&] {
        platform::testing::processEvents();
        return ended == 2;
    }));
    // Each character's down is followed by its own up.
    const auto events = input.events();
    // Pairs start at even indexes: 0 with 1, 2 with 3. A single event of one run slipping between
    // the down and up of the other would shift the pairs and fail the check.
    for (std::size_t index = 0; index + 1 < events.size(); index += 2) {
        const auto& down = std::get<TypingKeyEvent>(events[index]);
        const auto& up = std::get<TypingKeyEvent>(events[index + 1]);
        EXPECT_TRUE(down.isDown && !up.isDown && down.macKeyCode == up.macKeyCode) << index;
    }
}

}  // namespace mirelunefeature

/*
 * Checks the values a history row shows, without building a widget: the age text, the shortened
 * texts, the duration, the buttons, the retry route, the lines and the failure badge. Most tests
 * are tables: a loop builds an entry with entryOf(), sets the fields of the case, derives the
 * result and compares it under the label of the case. Dates and calendars are passed in, so no
 * result hangs on the real clock. The tests share no state, and a new rule usually means a new
 * table row.
 */
#include "HistoryTestClock.h"

#include <sonatrasettings/history/HistoryEntryRowContent.h>
#include <sonatrasettings/history/HistoryRelativeTime.h>
#include <sonatrasettings/history/HistoryTextAbstractor.h>

#include <gtest/gtest.h>

#include <limits>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::wallClock;
using keelbase::AIAutomationMethod;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::VoiceOperationHistoryKind;
using Button = HistoryEntryRowContent::Button;
using Line = HistoryEntryRowContent::SecondaryLine;

// The age is read in two ways: within one calendar day it counts elapsed minutes or hours, and
// past midnight it counts calendar days in the zone of the calendar.
TEST(HistoryEntryRowContentTest, RelativeAges) {
    const std::string zone = "America/New_York";
    const auto calendar = calendarOf(zone);
    const auto noon = wallClock(zone, "2026-11-12 12:00");
    const auto justAfterMidnight = wallClock(zone, "2026-11-12 00:01");
    struct Case {
        const char* label;
        base::Date date, now;
        std::string text;
    };
    // Minutes and hours are cut, not rounded: 119 s is 1.98 minutes and reads 1 min. The calendar
    // day outranks the elapsed time: 23:58 to 00:01 is three minutes but reads Yesterday, and 10
    // November 18:00 to 12 November 12:00 is 42 hours but reads 2 days. A NaN date fails every
    // ordered comparison, so it needs a path of its own to end at Just now, as a date in the
    // future does.
    const Case cases[] = {
        {"59.9 s", noon.addingSeconds(-59.9), noon, "Just now"},
        {"the future", noon.addingSeconds(3600), noon, "Just now"},
        {"not a number", base::Date{std::numeric_limits<double>::quiet_NaN()}, noon, "Just now"},
        {"60 s", noon.addingSeconds(-60), noon, "1 min ago"},
        {"119 s", noon.addingSeconds(-119), noon, "1 min ago"},
        {"3,599 s", noon.addingSeconds(-3599), noon, "59 min ago"},
        {"3,600 s", noon.addingSeconds(-3600), noon, "1 hr ago"},
        {"23 h 30 within the day", wallClock(zone, "2026-11-12 00:10"), wallClock(zone, "2026-11-12 23:40"), "23 hr ago"},
        {"23:58 yesterday at 00:01", wallClock(zone, "2026-11-11 23:58"), justAfterMidnight, "Yesterday"},
        {"two days", wallClock(zone, "2026-11-10 18:00"), noon, "2 days ago"},
        {"400 days", wallClock(zone, "2025-10-08 12:00"), noon, "400 days ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(HistoryRelativeTime::string(c.date, c.now, calendar), c.text);
    }
}

TEST(HistoryEntryRowContentTest, Abstracts) {
    const std::string exactly120(120, 'a');
    struct Case {
        const char* label;
        std::string text;
        std::string abstract;
    };
    // The three dots come on top of the limit, so 121 characters give 120 plus the dots. Spaces
    // are trimmed again after the cut: 118 letters, three spaces and a word are cut to 118 letters
    // and two spaces, and those two go before the dots are added. The emoji is two code points and
    // eight bytes in UTF-8 but counts as one character, so 119 letters and the emoji fill the
    // limit exactly, and a cut by bytes would split it.
    const Case cases[] = {
        {"exactly 120", exactly120, exactly120},
        {"121", exactly120 + "b", exactly120 + "..."},
        {"outer spaces go", "  \n hello \t", "hello"},
        {"a cut ending in spaces", std::string(118, 'c') + "   tail", std::string(118, 'c') + "..."},
        {"an emoji is one character", std::string(119, 'd') + "👍🏽" + "x", std::string(119, 'd') + "👍🏽" + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(HistoryTextAbstractor::abstract(c.text, 120), c.abstract);
    }
}

// Gives the tests a plain entry whose transcript is "said this"; the titles and the cleaned texts
// below are compared with that wording, so changing it here breaks them.
VoiceOperationHistoryEntry entryOf(VoiceOperationHistoryKind kind) {
    auto entry = historytests::entryAt(base::Date{0}, "said this");
    entry.kind = kind;
    return entry;
}

TEST(HistoryEntryRowContentTest, DurationTexts) {
    using enum VoiceOperationHistoryKind;
    struct Case {
        const char* label;
        VoiceOperationHistoryKind kind;
        std::optional<double> speech;
        std::optional<std::int64_t> asr, operation;
        std::optional<std::string> text;
    };
    // A recognition shows its speech length if that is above 0 and otherwise the ASR latency. An
    // automation ignores the speech length and shows its run time first: 12345 ms wins over 4.0 s
    // and 100 ms and reads 12.3s. Values below 1000 ms keep the unit ms, and from 1000 on they
    // turn into seconds with one decimal. With no value at all the result is nullopt, not an empty
    // text.
    const Case cases[] = {
        {"latency 850", rawRecognition, std::nullopt, 850, std::nullopt, "850 ms"},
        {"latency 999", rawRecognition, std::nullopt, 999, std::nullopt, "999 ms"},
        {"latency 1000", polishedRecognition, std::nullopt, 1000, std::nullopt, "1.0s"},
        {"speech length", rawRecognition, 2.26, 850, std::nullopt, "2.3s"},
        {"a speech length of 0 falls back", rawRecognition, 0.0, 850, std::nullopt, "850 ms"},
        {"nothing", rawRecognition, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"automation run time", aiAutomation, 4.0, 100, 12345, "12.3s"},
        {"automation latency", aiAutomation, 4.0, 100, std::nullopt, "100 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto entry = entryOf(c.kind);
        entry.speechDurationSeconds = c.speech;
        entry.asrDurationMilliseconds = c.asr;
        entry.operationDurationMilliseconds = c.operation;
        EXPECT_EQ(historyDurationText(entry), c.text);
    }
}

TEST(HistoryEntryRowContentTest, ButtonSetsAndRetryRoutes) {
    using enum VoiceOperationHistoryKind;
    const auto asr = VoiceOperationHistoryFailureStatus::asrFailure("timeout");
    const auto llm = VoiceOperationHistoryFailureStatus::llmFailure("quota");
    const auto silent = VoiceOperationHistoryFailureStatus::noSpeechDetected("");
    struct Case {
        const char* label;
        VoiceOperationHistoryKind kind;
        std::optional<VoiceOperationHistoryFailureStatus> failure;
        std::optional<AIAutomationMethod> method;
        bool recording;
        std::vector<Button> buttons;
        HistoryRetryRoute route;
    };
    // Buttons and route are derived separately: an entry without a retry button still has a route,
    // which is entry for an ASR failure and llm for the other cases here. Retry appears for
    // recognitions with an ASR or LLM failure and takes the place of the copy button. A script
    // automation keeps its copy button after an ASR failure but loses it when no speech was heard.
    const Case cases[] = {
        {"raw", rawRecognition, std::nullopt, std::nullopt, false, {Button::copyFinalText, Button::remove}, HistoryRetryRoute::llm},
        {"polished with a recording", polishedRecognition, std::nullopt, std::nullopt, true, {Button::play, Button::copyFinalText, Button::remove}, HistoryRetryRoute::llm},
        {"raw ASR failure", rawRecognition, asr, std::nullopt, true, {Button::play, Button::retry, Button::remove}, HistoryRetryRoute::entry},
        {"polished LLM failure", polishedRecognition, llm, std::nullopt, false, {Button::retry, Button::remove}, HistoryRetryRoute::llm},
        {"no speech", rawRecognition, silent, std::nullopt, true, {Button::play, Button::remove}, HistoryRetryRoute::llm},
        {"automation without speech", aiAutomation, silent, AIAutomationMethod::scriptAutomation, false, {Button::remove}, HistoryRetryRoute::llm},
        {"script automation", aiAutomation, std::nullopt, AIAutomationMethod::scriptAutomation, false, {Button::copyFinalText, Button::remove}, HistoryRetryRoute::llm},
        {"failed script automation", aiAutomation, asr, AIAutomationMethod::scriptAutomation, false, {Button::copyFinalText, Button::remove}, HistoryRetryRoute::entry},
        {"computer use", aiAutomation, std::nullopt, AIAutomationMethod::computerUse, false, {Button::remove}, HistoryRetryRoute::llm},
        {"automation without method", aiAutomation, llm, std::nullopt, false, {Button::remove}, HistoryRetryRoute::llm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto entry = entryOf(c.kind);
        entry.failureStatus = c.failure;
        entry.automationMethod = c.method;
        if (c.recording) entry.audioRecordingFilename = "";  // present, even empty, shows play
        // Comparing the vectors fixes the order of the buttons as well as the set.
        EXPECT_EQ(HistoryEntryRowContent(entry).buttons, c.buttons);
        EXPECT_EQ(retryRoute(entry), c.route);
    }
}

TEST(HistoryEntryRowContentTest, SecondaryLines) {
    using enum VoiceOperationHistoryKind;
    struct Case {
        const char* label;
        VoiceOperationHistoryEntry entry;
        std::vector<Line> lines;
    };
    auto cleaned = entryOf(rawRecognition);
    cleaned.cleanedTranscript = "said this.";
    auto sameCleaned = entryOf(rawRecognition);
    sameCleaned.cleanedTranscript = "said this";
    auto emptyCleaned = entryOf(rawRecognition);
    emptyCleaned.cleanedTranscript = "";
    auto polished = entryOf(polishedRecognition);
    polished.polishedText = "Said this, nicely.";
    auto emptyPolished = entryOf(polishedRecognition);
    emptyPolished.polishedText = "";
    auto script = entryOf(aiAutomation);
    script.automationMethod = AIAutomationMethod::scriptAutomation;
    script.automationCommand = "  ls -la ~  ";
    script.automationGeneratedCode = "print('hi')";
    script.automationResultSummary = std::string(130, 'r');
    auto computer = entryOf(aiAutomation);
    computer.automationMethod = AIAutomationMethod::computerUse;
    computer.automationCommand = "open the mail";
    // A cleaned text is shown when it differs from the transcript, so an empty one still gets its
    // line, while an empty polished text gets none. The command is trimmed, and it is the one line
    // here that sets the third field. The result has 130 characters and is cut to 120 plus dots.
    const Case cases[] = {
        {"cleaned", cleaned, {{"Cleaned", "said this."}}},
        {"cleaned as said", sameCleaned, {}},
        {"empty cleaned", emptyCleaned, {{"Cleaned", ""}}},
        {"polished", polished, {{"Polished", "Said this, nicely."}}},
        {"empty polished", emptyPolished, {}},
        {"script", script, {{"Command", "ls -la ~", true}, {"Code", "print('hi')"}, {"Result", std::string(120, 'r') + "..."}}},
        {"computer use shows no command", computer, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const HistoryEntryRowContent content(c.entry);
        EXPECT_EQ(content.secondaryLines, c.lines);
        // The title is optional, so this must stop the test before the next line dereferences it.
        ASSERT_TRUE(content.title);
        EXPECT_EQ(content.title->text, "said this");
    }
    EXPECT_EQ(HistoryEntryRowContent(script).title->systemImageName, "terminal");
}

TEST(HistoryEntryRowContentTest, FailuresShowABadgeAndTheErrorSummary) {
    using Tone = HistoryEntryRowContent::Tone;
    auto llm = entryOf(VoiceOperationHistoryKind::polishedRecognition);
    // The message is a status followed by a JSON body; the error line is expected to show the
    // inner message alone.
    llm.failureStatus = VoiceOperationHistoryFailureStatus::llmFailure(R"(HTTP 429: {"error": {"message": "Rate limit reached"}})");
    llm.modelID = "gpt-4o";
    const HistoryEntryRowContent llmContent(llm);
    // The parentheses around the braced value keep the preprocessor from splitting it at its
    // commas into further macro arguments.
    EXPECT_EQ(llmContent.badge, (HistoryEntryRowContent::Badge{"LLM fail", Tone::orange}));
    EXPECT_EQ(llmContent.title, (HistoryEntryRowContent::Title{"said this", std::nullopt, Tone::secondary}));
    EXPECT_EQ(llmContent.errorLine, (HistoryEntryRowContent::ErrorLine{"Rate limit reached", Tone::orange}));
    EXPECT_FALSE(llmContent.tags);

    llm.originalTranscript.clear();
    EXPECT_FALSE(HistoryEntryRowContent(llm).title);

    auto asr = entryOf(VoiceOperationHistoryKind::rawRecognition);
    asr.failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("  connection lost  ");
    const HistoryEntryRowContent asrContent(asr);
    EXPECT_EQ(asrContent.badge, (HistoryEntryRowContent::Badge{"ASR fail", Tone::red}));
    // The entry still carries the transcript from entryOf(), yet an ASR failure shows no title,
    // whereas the LLM failure above kept it in the secondary tone.
    EXPECT_FALSE(asrContent.title);
    EXPECT_EQ(asrContent.errorLine, (HistoryEntryRowContent::ErrorLine{"connection lost", Tone::red}));

    auto silent = entryOf(VoiceOperationHistoryKind::rawRecognition);
    // A message of blanks counts as none, so the stock text below appears.
    silent.failureStatus = VoiceOperationHistoryFailureStatus::noSpeechDetected("   ");
    const HistoryEntryRowContent silentContent(silent);
    EXPECT_EQ(silentContent.noSpeechText, "No speech detected");
    EXPECT_FALSE(silentContent.badge);
    // Tags are an optional list: a failed LLM run has no list at all, while this entry has a list
    // with nothing in it, and the comparison tells the two apart.
    EXPECT_EQ(silentContent.tags, std::vector<HistoryEntryRowContent::Tag>{});  // an empty tag line

    auto tagged = entryOf(VoiceOperationHistoryKind::polishedRecognition);
    tagged.speechDurationSeconds = 1.5;
    tagged.modelDisplayName = "Claude Sonnet";
    EXPECT_EQ(HistoryEntryRowContent(tagged).tags,
              (std::vector<HistoryEntryRowContent::Tag>{{"1.5s", "timer"}, {"Claude Sonnet", std::nullopt}}));
}

TEST(HistoryEntryRowContentTest, ARetryThatCannotRunShowsWhyInsteadOfItsButton) {
    using enum VoiceOperationHistoryKind;
    const std::string reason = "Unavailable: the recording is missing.";
    struct Case {
        const char* label;
        VoiceOperationHistoryKind kind;
        std::vector<Button> buttons;
        std::vector<Line> lines;
    };
    // The reason takes away the retry button and adds a Retry line in its place. An automation has
    // no such button to replace, so it shows no line although the reason is passed in. Play stays
    // in all three, because it follows from the filename being set.
    const Case cases[] = {
        {"raw recognition", rawRecognition, {Button::play, Button::remove}, {{"Retry", reason}}},
        {"polished recognition", polishedRecognition, {Button::play, Button::remove}, {{"Retry", reason}}},
        {"an automation never offers the retry", aiAutomation, {Button::play, Button::remove}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto entry = entryOf(c.kind);
        entry.failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("timeout");
        entry.audioRecordingFilename = "gone.wav";
        const HistoryEntryRowContent content(entry, reason);
        EXPECT_EQ(content.buttons, c.buttons);
        EXPECT_EQ(content.secondaryLines, c.lines);
        EXPECT_EQ(content.errorLine, (HistoryEntryRowContent::ErrorLine{"timeout", HistoryEntryRowContent::Tone::red}));
    }
}

}  // namespace
}  // namespace sonatrasettings

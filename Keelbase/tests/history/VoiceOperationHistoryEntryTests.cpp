/*
 * Pins down how voice history entries are stored, what is derived from them for display and
 * copying, and how retention periods become cutoff dates. Most checks start from entry(), which
 * sets just the required fields, or from fullEntry(), which adds the optional ones. Coding tests
 * send these through JSON and feed handwritten documents to the decoder, while table-driven tests
 * change one fresh entry per row. The retention tests stand apart from the entries and work with
 * calendars in named time zones.
 */
#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/history/VoiceOperationHistoryRetention.h>

#include "RecordsTestSupport.h"

#include <base/Calendar.h>

#include <gtest/gtest.h>

namespace {

using namespace keelbase;
using Status = VoiceOperationHistoryFailureStatus;
using Kind = VoiceOperationHistoryKind;
using records_test::decodeText;

// Fixed id and date keep the results repeatable. The fraction .25 has an exact binary form, so a
// round trip can be compared for equality. The default kind is a dictation, so rows about
// automation have to set the kind themselves.
VoiceOperationHistoryEntry entry(Kind kind = Kind::rawRecognition) {
    VoiceOperationHistoryEntry e;
    e.id = *base::UUID::fromString("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    e.kind = kind;
    e.createdAt = base::Date{740000000.25};
    e.originalTranscript = "the cat sat";
    e.finalText = "The cat sat.";
    return e;
}

// Fills the optionals with values that are easy to lose in storage, such as a negative exit code,
// line breaks inside texts and a fractional duration. The equality test also uses it as the base
// for its altered copies.
VoiceOperationHistoryEntry fullEntry() {
    auto e = entry(Kind::aiAutomation);
    e.cleanedTranscript = "the cat sat";
    e.polishedText = "The cat sat.";
    e.modelID = "gpt-4o";
    e.providerID = "openai";
    e.modelDisplayName = "GPT-4o";
    e.promptName = "Correct";
    e.asrModelID = "whisper-base";
    e.asrDurationMilliseconds = 120;
    e.cleaningDurationMilliseconds = 3;
    e.autocorrectDurationMilliseconds = 1;
    e.promptDurationMilliseconds = 800;
    e.operationDurationMilliseconds = 40;
    e.speechDurationSeconds = 2.5;
    e.automationMethod = AIAutomationMethod::scriptAutomation;
    e.automationTaskTitle = "List files";
    e.automationCommand = "ls -la";
    e.automationGeneratedCode = "#!/bin/bash\nls";
    e.automationResultSummary = "Listed";
    e.automationResultDetail = "a\nb";
    e.automationExitCode = -1;
    e.audioRecordingFilename = "6F9619FF.wav";
    e.failureStatus = Status::llmFailure("timed out");
    return e;
}

TEST(VoiceOperationHistoryCodingTest, RoundTripsWithOptionalsAbsentAndPresent) {
    records_test::expectRoundTrip(entry(), "minimal");
    records_test::expectRoundTrip(fullEntry(), "full");
    // Messages must come back as stored, so the padding in " x " has to survive. Trimming belongs
    // to noSpeechPlaceholderText(), not to coding.
    for (auto status : {Status::asrFailure("a"), Status::llmFailure(""), Status::noSpeechDetected(" x ")})
        records_test::expectRoundTrip(status, "status");
}

// An absent optional writes no key at all, not a null. The comparison is between ordered lists, so
// a change in the order in which fields are written fails here too.
TEST(VoiceOperationHistoryCodingTest, WritesOnlyPresentKeysInFieldOrder) {
    base::Json json = base::encode(entry());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "kind", "createdAt", "originalTranscript", "finalText"}));
    // Ids are written in upper case, although the decoding test below reads a lower-case one.
    EXPECT_EQ(json["id"], "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // A status is an object with a single key, the name of its case, which holds the message in a
    // nested object.
    EXPECT_EQ(base::writeJson(base::encode(Status::llmFailure("m"))), R"({"llmFailure":{"message":"m"}})");
}

TEST(VoiceOperationHistoryCodingTest, ReadsDocumentsOrFails) {
    // Left open on purpose: finalText and the closing brace are missing, so each row that uses it
    // completes the object in its own way.
    const std::string head = R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","kind":"aiAutomation","createdAt":1.5,"originalTranscript":"o")";
    using K = base::DecodingError::Kind;
    // No error kind means that decoding must succeed. For the required finalText, a missing key, a
    // null and a number give three different errors. A value of the right JSON type that doesn't
    // fit, such as 1.5 for the exit code or an unlisted method name, counts as corrupted data. A
    // failure status needs exactly one known key: two or none is a type mismatch, while "other" is
    // not counted, so "other" beside noSpeechDetected still leaves one.
    const std::vector<records_test::ErrorCase> cases = {
        {head + R"(,"finalText":"f"})", std::nullopt},
        {head + R"(,"finalText":"f","cleanedTranscript":null,"unknown":[1]})", std::nullopt},
        {head + R"(})", K::keyNotFound},
        {head + R"(,"finalText":null})", K::valueNotFound},
        {head + R"(,"finalText":7})", K::typeMismatch},
        {head + R"(,"finalText":"f","automationExitCode":1.5})", K::dataCorrupted},
        {head + R"(,"finalText":"f","automationMethod":"Auto"})", K::dataCorrupted},
        {R"({"id":"not-a-uuid","kind":"aiAutomation","createdAt":1,"originalTranscript":"o","finalText":"f"})", K::dataCorrupted},
        {head + R"(,"finalText":"f","failureStatus":{"asrFailure":{"message":"a"},"llmFailure":{"message":"b"}}})", K::typeMismatch,
         records_test::invalidNumberOfKeys},
        {head + R"(,"finalText":"f","failureStatus":{}})", K::typeMismatch, records_test::invalidNumberOfKeys},
        {head + R"(,"finalText":"f","failureStatus":{"asrFailure":{}}})", K::keyNotFound},
        {head + R"(,"finalText":"f","failureStatus":{"other":1,"noSpeechDetected":{"message":""}}})", std::nullopt},
    };
    records_test::expectDecoding<VoiceOperationHistoryEntry>(cases);
    auto decoded = decodeText<VoiceOperationHistoryEntry>(head + R"(,"finalText":"f","cleanedTranscript":null})");
    // Stops the test here if decoding failed, since the next line dereferences the value.
    ASSERT_TRUE(decoded.value);
    EXPECT_FALSE(decoded.value->cleanedTranscript);
}

// Total latency adds up the processing durations that are present: 120 + 800 gives 920, and the 9
// seconds of speech are left out. With no duration there is no total, but a single duration of 0
// yields 0, so presence and not size decides.
TEST(VoiceOperationHistoryEntryTest, DerivedValues) {
    struct Case {
        const char* label;
        std::function<void(VoiceOperationHistoryEntry&)> setUp;
        std::function<void(const VoiceOperationHistoryEntry&)> check;
    };
    // The model name is trimmed and, if blank, gives way to the trimmed model id; the provider is
    // never a substitute. For automation, copyText() takes a non-blank detail first, trimmed, so "
    // out \n" gives "out" even with a summary set. When detail or summary are blank or absent it
    // falls to the command, kept with its spaces because it is code, and without a command to the
    // final text. A dictation ignores the detail altogether.
    const Case cases[] = {
        {"display name from blank name and padded id",
         [](auto& e) { e.modelDisplayName = "   "; e.modelID = "  gpt-4o \n"; },
         [](const auto& e) { EXPECT_EQ(e.displayModelName(), "gpt-4o"); }},
        {"display name absent", [](auto&) {}, [](const auto& e) { EXPECT_EQ(e.displayModelName(), std::nullopt); }},
        {"display name prefers the name, ignores the provider",
         [](auto& e) { e.modelDisplayName = " GPT "; e.modelID = "gpt"; e.providerID = "openai"; },
         [](const auto& e) { EXPECT_EQ(e.displayModelName(), "GPT"); }},
        {"automation detail blank, no summary, empty command",
         [](auto& e) { e.kind = Kind::aiAutomation; e.automationResultDetail = "  "; e.automationCommand = ""; },
         [](const auto& e) { EXPECT_EQ(e.copyText(), ""); }},
        {"automation without command copies the final text",
         [](auto& e) { e.kind = Kind::aiAutomation; e.automationResultDetail = "  "; },
         [](const auto& e) { EXPECT_EQ(e.copyText(), "The cat sat."); }},
        {"automation detail wins, trimmed",
         [](auto& e) { e.kind = Kind::aiAutomation; e.automationResultDetail = " out \n"; e.automationResultSummary = "sum"; },
         [](const auto& e) { EXPECT_EQ(e.copyText(), "out"); }},
        {"automation command kept untrimmed",
         [](auto& e) { e.kind = Kind::aiAutomation; e.automationResultSummary = " "; e.automationCommand = " ls "; },
         [](const auto& e) { EXPECT_EQ(e.copyText(), " ls "); }},
        {"dictation copies the final text",
         [](auto& e) { e.automationResultDetail = "detail"; },
         [](const auto& e) { EXPECT_EQ(e.copyText(), "The cat sat."); EXPECT_TRUE(e.allowsCopy()); }},
        {"automation copy only for scripts",
         [](auto& e) { e.kind = Kind::aiAutomation; e.automationMethod = AIAutomationMethod::computerUse; },
         [](const auto& e) { EXPECT_FALSE(e.allowsCopy()); EXPECT_EQ(e.automationMethodSystemImageName(), "desktopcomputer"); }},
        {"automation without method", [](auto& e) { e.kind = Kind::aiAutomation; },
         [](const auto& e) { EXPECT_FALSE(e.allowsCopy()); EXPECT_EQ(e.automationMethodSystemImageName(), std::nullopt); }},
        {"script automation copies", [](auto& e) { e.kind = Kind::aiAutomation; e.automationMethod = AIAutomationMethod::scriptAutomation; },
         [](const auto& e) { EXPECT_TRUE(e.allowsCopy()); }},
        {"no speech, blank message",
         [](auto& e) { e.failureStatus = Status::noSpeechDetected(" \n "); },
         [](const auto& e) {
             // A blank message falls back to the standard text, while a padded one is trimmed and
             // shown.
             EXPECT_EQ(e.noSpeechPlaceholderText(), "No speech detected");
             // No speech is stored in failureStatus like the real failures but must not count as
             // one, so code that tests for failure cannot merely check that the field is set.
             EXPECT_FALSE(e.isFailed());
             EXPECT_TRUE(e.isNoSpeechDetected());
         }},
        {"no speech, padded message",
         [](auto& e) { e.failureStatus = Status::noSpeechDetected("  silence "); },
         [](const auto& e) { EXPECT_EQ(e.noSpeechPlaceholderText(), "silence"); }},
        {"recognition failure",
         [](auto& e) { e.failureStatus = Status::asrFailure("x"); },
         [](const auto& e) { EXPECT_TRUE(e.isFailed()); EXPECT_FALSE(e.isNoSpeechDetected()); EXPECT_EQ(e.noSpeechPlaceholderText(), std::nullopt); }},
        {"latency of two durations",
         [](auto& e) { e.asrDurationMilliseconds = 120; e.promptDurationMilliseconds = 800; e.speechDurationSeconds = 9; },
         [](const auto& e) { EXPECT_EQ(e.totalLatencyMilliseconds(), 920); }},
        {"latency absent", [](auto&) {}, [](const auto& e) { EXPECT_EQ(e.totalLatencyMilliseconds(), std::nullopt); }},
        {"latency of a present zero", [](auto& e) { e.operationDurationMilliseconds = 0; },
         [](const auto& e) { EXPECT_EQ(e.totalLatencyMilliseconds(), 0); }},
        {"word counts", [](auto& e) { e.originalTranscript = "the quick brown fox"; e.finalText = "快速的狐狸"; },
         [](const auto& e) {
             // Four words count as three because the tokenizer drops "the".
             EXPECT_EQ(e.inputWordCount(), 3);
             // How unspaced Chinese is split depends on the segmenter's dictionary, so the
             // expected number comes from wordCount() itself, with a lower bound of 2 to rule out
             // a count of nothing.
             EXPECT_EQ(e.outputWordCount(), VoiceOperationHistoryEntry::wordCount("快速的狐狸"));
             EXPECT_GE(e.outputWordCount(), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new entry per row keeps one row's changes from reaching the next.
        auto e = entry();
        c.setUp(e);
        c.check(e);
    }
}

// Each copy differs from the base in one field. Unequal hashes are more than the hash contract
// demands, but they show that the changed field takes part in the hash.
TEST(VoiceOperationHistoryEntryTest, EqualityAndHashCoverEveryField) {
    const auto base = fullEntry();
    std::vector<VoiceOperationHistoryEntry> changed(4, base);
    // The message stays "timed out" and just the case changes, so comparing messages alone would
    // not notice.
    changed[0].failureStatus = Status::asrFailure("timed out");
    changed[1].speechDurationSeconds.reset();
    changed[2].audioRecordingFilename = "other.wav";
    changed[3].automationExitCode = 0;
    for (const auto& other : changed) {
        EXPECT_FALSE(other == base);
        EXPECT_NE(std::hash<VoiceOperationHistoryEntry>{}(other), std::hash<VoiceOperationHistoryEntry>{}(base));
    }
}

TEST(VoiceOperationHistoryRetentionTest, CutoffDatesInNamedZones) {
    using R = VoiceOperationHistoryRetention;
    using C = base::Calendar::DateComponents;
    struct Case {
        R retention;
        const char* zone;
        C now;
        std::optional<C> cutoff;
    };
    // Periods are subtracted on the calendar, not in seconds, so the wall-clock time stays the
    // same. One month before 31 March is clamped to 29 February in a leap year. The week before 2
    // April spans the start of summer time and lasts 167 hours; subtracting 168 would give 09:00.
    // The week before 30 October spans its end and lasts 169 hours; subtracting 168 would land on
    // 24 October at 00:30, a different day. Never gives no cutoff at all.
    const Case cases[] = {
        {R::oneMonth, "Europe/Berlin", {2024, 3, 31, 10, 0}, C{2024, 2, 29, 10, 0}},
        {R::oneWeek, "Europe/Berlin", {2024, 4, 2, 10, 0}, C{2024, 3, 26, 10, 0}},
        {R::oneWeek, "Europe/Berlin", {2024, 10, 30, 23, 30}, C{2024, 10, 23, 23, 30}},
        {R::oneDay, "Europe/Berlin", {2024, 3, 1, 10, 0}, C{2024, 2, 29, 10, 0}},
        {R::oneDay, "Asia/Tokyo", {2024, 1, 1, 0, 0}, C{2023, 12, 31, 0, 0}},
        {R::never, "Europe/Berlin", {2024, 3, 31, 10, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The zone comes from the row, so the result doesn't depend on the time zone of the
        // machine that runs the test.
        auto calendar = *base::Calendar::withTimeZone(c.zone);
        auto cutoff = cutoffDate(c.retention, *calendar.date(c.now), calendar);
        // Both must be present or both absent before either is dereferenced below; a mismatch ends
        // the test.
        ASSERT_EQ(cutoff.has_value(), c.cutoff.has_value()) << base::rawValue(c.retention);
        if (cutoff) {
            EXPECT_EQ(calendar.components(*cutoff), *c.cutoff) << base::rawValue(c.retention) << " " << c.zone;
        }
    }
}

// Raw texts are matched with their exact case, so "OneWeek" gives no value. They are separate from
// the display names, which can be reworded without touching stored data.
TEST(VoiceOperationHistoryRetentionTest, RawTextsAndNames) {
    EXPECT_EQ(base::fromRawValue<VoiceOperationHistoryRetention>("oneWeek"), VoiceOperationHistoryRetention::oneWeek);
    EXPECT_EQ(base::fromRawValue<VoiceOperationHistoryRetention>("OneWeek"), std::nullopt);
    EXPECT_EQ(displayName(VoiceOperationHistoryRetention::oneMonth), "One month");
    EXPECT_EQ(displayName(VoiceOperationHistoryKind::polishedRecognition), "Polished Voice");
    // Adding a kind breaks this count, a prompt to look at the code that treats the kinds
    // differently.
    EXPECT_EQ(base::allCases<VoiceOperationHistoryKind>().size(), 3u);
}

}  // namespace

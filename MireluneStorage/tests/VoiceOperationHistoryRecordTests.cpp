/*
 * Converts history entries to the form of a database row and back, and decodes legacy JSON files,
 * all in memory. The first two tests pin down what a row holds; the third overwrites three fields
 * of a row and reads it back as an entry. The last compares the ids that decodeLegacyEntries
 * yields for whole files, good and bad.
 */
#include <mirelunestorage/VoiceOperationHistoryRecord.h>

#include "HistoryEntrySamples.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace mirelunestorage {
namespace {

using keelbase::AIAutomationMethod;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::VoiceOperationHistoryKind;

using platform::testing::bytes;
using Entry = VoiceOperationHistoryEntry;
using historysamples::fullEntry;
using historysamples::minimalEntry;

TEST(VoiceOperationHistoryRecordTest, EntriesRoundTripThroughTheRecord) {
    const VoiceOperationHistoryEntry entries[] = {minimalEntry(), fullEntry()};
    for (const auto& entry : entries) EXPECT_EQ(VoiceOperationHistoryRecord(entry).toEntry(), entry);

    // The expected row is built by hand, so that a mistake made the same way in both directions,
    // which the round trip above would miss, shows here. Columns not set in it are compared as
    // absent.
    VoiceOperationHistoryRecord minimal(minimalEntry());
    VoiceOperationHistoryRecord expected;
    expected.stored<&Entry::id>() = minimalEntry().id;
    expected.stored<&Entry::kind>() = "aiAutomation";
    expected.stored<&Entry::createdAt>() = minimalEntry().createdAt;
    expected.stored<&Entry::originalTranscript>() = "open the mail";
    expected.stored<&Entry::finalText>() = "Open the mail.";
    EXPECT_EQ(minimal, expected) << "every optional column stays absent";
    EXPECT_EQ(VoiceOperationHistoryRecord(fullEntry()).stored<&Entry::automationMethod>(), "browserUse");
}

TEST(VoiceOperationHistoryRecordTest, FailureStatusIsStoredAsItsCompactJSON) {
    auto entry = minimalEntry();
    entry.failureStatus = VoiceOperationHistoryFailureStatus::noSpeechDetected("quiet");
    // The bytes are compared exactly: no spaces, one key naming the case, and its message inside.
    EXPECT_EQ(VoiceOperationHistoryRecord(entry).stored<&Entry::failureStatus>(), bytes(R"({"noSpeechDetected":{"message":"quiet"}})"));
}

TEST(VoiceOperationHistoryRecordTest, StoredValuesOfOtherVersionsReadWithFallbacks) {
    struct Case {
        const char* name;
        std::string kind;
        std::optional<std::string> method;
        std::optional<base::Bytes> failure;
        VoiceOperationHistoryKind expectedKind;
        std::optional<AIAutomationMethod> expectedMethod;
        std::optional<VoiceOperationHistoryFailureStatus> expectedFailure;
    };
    // A fallback touches its own field and nothing throws. A kind that does not match letter for
    // letter becomes rawRecognition, so AIAutomation does not count as aiAutomation; an unknown
    // method becomes absent while the kind stays. Failure bytes must hold a single case: an object
    // with both asrFailure and llmFailure gives no failure.
    const Case cases[] = {
        {"empty kind", "", std::nullopt, std::nullopt, VoiceOperationHistoryKind::rawRecognition, std::nullopt, std::nullopt},
        {"kind in other letter case", "AIAutomation", std::nullopt, std::nullopt, VoiceOperationHistoryKind::rawRecognition,
         std::nullopt, std::nullopt},
        {"polished", "polishedRecognition", "auto", std::nullopt, VoiceOperationHistoryKind::polishedRecognition,
         AIAutomationMethod::auto_, std::nullopt},
        {"unknown method", "aiAutomation", "appleScript", std::nullopt, VoiceOperationHistoryKind::aiAutomation, std::nullopt,
         std::nullopt},
        {"failure bytes that are not JSON", "rawRecognition", std::nullopt, bytes("\xff\x00garbage"),
         VoiceOperationHistoryKind::rawRecognition, std::nullopt, std::nullopt},
        {"failure with two cases", "rawRecognition", std::nullopt,
         bytes(R"({"asrFailure":{"message":"a"},"llmFailure":{"message":"b"}})"), VoiceOperationHistoryKind::rawRecognition,
         std::nullopt, std::nullopt},
        {"llm failure", "rawRecognition", std::nullopt, bytes(R"({"llmFailure":{"message":"down"}})"),
         VoiceOperationHistoryKind::rawRecognition, std::nullopt, VoiceOperationHistoryFailureStatus::llmFailure("down")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Starting from the full entry gives the fallbacks neighbours to disturb; the three fields
        // under test are then replaced, with nullopt for an absent column.
        VoiceOperationHistoryRecord record(fullEntry());
        record.stored<&Entry::kind>() = testCase.kind;
        record.stored<&Entry::automationMethod>() = testCase.method;
        record.stored<&Entry::failureStatus>() = testCase.failure;

        auto entry = record.toEntry();
        EXPECT_EQ(entry.kind, testCase.expectedKind);
        EXPECT_EQ(entry.automationMethod, testCase.expectedMethod);
        EXPECT_EQ(entry.failureStatus, testCase.expectedFailure);
        // Copying the three checked fields into a fresh full entry leaves the final comparison to
        // the others.
        auto rest = fullEntry();
        rest.kind = entry.kind;
        rest.automationMethod = entry.automationMethod;
        rest.failureStatus = entry.failureStatus;
        EXPECT_EQ(entry, rest) << "the other fields are intact";
    }
}

TEST(VoiceOperationHistoryRecordTest, LegacyFilesDecodeInEitherShapeOrNotAtAll) {
    const std::string first = R"({"id":"00000000-0000-0000-0000-000000000001","kind":"rawRecognition","createdAt":1,"originalTranscript":"a","finalText":"A"})";
    const std::string second = R"({"id":"00000000-0000-0000-0000-000000000002","kind":"polishedRecognition","createdAt":2,"originalTranscript":"b","finalText":"B","unknown":true})";
    const std::string withoutFinalText = R"({"id":"00000000-0000-0000-0000-000000000003","kind":"rawRecognition","createdAt":3,"originalTranscript":"c"})";
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> ids;
    };
    // Decoding takes a file whole or not at all: first is valid, yet beside an entry without
    // finalText it is not returned either. Unknown keys such as extra are passed over, and the
    // order is the file's, as the first two cases show together. An unknown kind empties the
    // result here, while a stored row falls back to rawRecognition. Broken and empty input gives
    // no entries instead of an exception.
    const Case cases[] = {
        {"wrapped", R"({"schemaVersion":1,"entries":[)" + first + "," + second + R"(],"extra":0})",
         {"00000000-0000-0000-0000-000000000001", "00000000-0000-0000-0000-000000000002"}},
        {"bare array", "[" + second + "," + first + "]",
         {"00000000-0000-0000-0000-000000000002", "00000000-0000-0000-0000-000000000001"}},
        {"wrapped without schemaVersion", R"({"entries":[)" + first + "]}", {}},
        {"schemaVersion that is text", R"({"schemaVersion":"1","entries":[)" + first + "]}", {}},
        {"an entry without finalText", "[" + first + "," + withoutFinalText + "]", {}},
        {"an unknown kind", "[" + std::string(R"({"id":"00000000-0000-0000-0000-000000000001","kind":"other","createdAt":1,"originalTranscript":"a","finalText":"A"})") + "]", {}},
        {"empty array", "[]", {}},
        {"not JSON", "{\"entries\":", {}},
        {"nothing", "", {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::string> ids;
        for (const auto& entry : decodeLegacyEntries(testCase.file)) ids.push_back(entry.id.uuidString());
        EXPECT_EQ(ids, testCase.ids);
    }
}

}  // namespace
}  // namespace mirelunestorage

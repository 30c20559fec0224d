/*
 * Pins down how a snapshot is read from JSON and written back. The reading cases take a fixture,
 * change it with a JSON Patch, decode it, and check either the values or the path at which
 * decoding failed. The other tests look at the written document: which keys are left out, whether
 * it reads back the same, and which numbers are refused. The sonatra domain may be empty and then
 * takes fallbacks, while a required value missing from another domain is an error.
 */
#include <mirelunestorage/StorageSnapshot.h>

#include <base/JsonCoding.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace mirelunestorage {
namespace {

using platform::testing::fixture;

// Gives each case its own copy of the fixture, so a case states only what differs. A null patch
// leaves the fixture as it is. Under JSON Patch, removing or replacing a path that does not exist
// is an error, so a patch cannot silently miss its target.
base::Json patched(const std::string& fixtureName, const char* patch) {
    base::Json document = base::parseJson(fixture(fixtureName));
    if (patch) document = document.patch(base::parseJson(patch));
    return document;
}

// Key order carries no meaning, so documents are compared with their keys sorted.
base::Json unordered(const base::Json& document) { return platform::testing::withSortedKeys(document); }

using platform::testing::bytes;

// The two data members are checked for correct Base64 but not for what the bytes mean. "e30" has
// three characters and lacks the padding to four, so it fails. "AP8=" gives the bytes 0x00 and
// 0xff, which are no shortcut JSON, and it is still accepted.
TEST(StorageSnapshotTest, ReadingDocuments) {
    struct Case {
        const char* label;
        const char* fixture;
        const char* patch;  // JSON Patch applied to the fixture, or none
        // Runs on the decoded snapshot, and only for cases without a failure path.
        std::function<void(const StorageSnapshot&)> check;
        // Dotted path from the top of the document, with list positions written as "Index 0". In
        // the prompts case the first record has an id but no displayName, which gives
        // "sonatra.prompts.Index 0.displayName".
        const char* failurePath = nullptr;  // set when reading must fail there
    };
    // Fills the check column of the failing cases, where the loop never calls it.
    const std::function<void(const StorageSnapshot&)> none = [](const StorageSnapshot&) {};
    // Lenient means lenient about absence only: in the sonatra domain a null threshold becomes
    // 0.84, but "yes" for a bool is still an error. A whole 2 is accepted for the sound effect and
    // 2.5 is refused rather than rounded. Unknown keys are skipped at every level, and the schema
    // version is carried along without being judged.
    const Case cases[] = {
        {"empty sonatra domain takes the fallbacks", "snapshot-minimal.json", nullptr,
         [](const StorageSnapshot& s) {
             const auto& d = s.sonatra;
             EXPECT_EQ(d.selectedTranscriptionModel, "");
             EXPECT_EQ(d.dictionaryContext, "");
             // The same value a capture of an unused store gives, so an absent threshold and an
             // untouched setting mean the same.
             EXPECT_EQ(d.wordCorrectionThreshold, 0.84);
             EXPECT_EQ(d.defaultPromptID, "default_correct");
             EXPECT_EQ(d.selectedAIProvider, "openai");
             EXPECT_EQ(d.openccMode, "none");
             EXPECT_TRUE(d.autocorrectEnabled && d.itnEnabled && d.confirmRewriteReplacement);
             EXPECT_FALSE(d.translateToEnglish || d.loadLocalModelOnStartup || d.muteSystemAudioDuringDictation || d.useHfMirror);
             EXPECT_TRUE(d.transcriptionInputDevicePriority.empty() && d.dictionaryTerms.empty() && d.prompts.empty() &&
                         d.aiProviderConfigurations.empty() && d.realtimeEnabledByProvider.empty() && d.autocorrectRules.empty() &&
                         d.transcriptionProviderValidationStates.empty() && d.modelConfigurations.empty());
             // These stay empty instead of taking a fallback. Applying a snapshot depends on that
             // for voice focus, gating and history retention, where an absent value leaves the
             // stored choice alone.
             EXPECT_FALSE(d.selectedTranscriptionInputDevice || d.defaultPromptModel || d.defaultAutomationModel ||
                          d.automationConfiguration || d.localModelUnloadPolicy || d.voiceFocusEnabled ||
                          d.voiceActivityDetectionGatingEnabled || d.historyRetention || d.legacySelectedTranscriptionLanguage ||
                          d.legacyLanguageEnabledByProvider);
             EXPECT_TRUE(s.favorites.empty());
             EXPECT_FALSE(s.keyboard.keyboardX || s.keyboard.keyboardY);
         }},
        {"null threshold reads as the fallback", "snapshot-full.json",
         R"([{"op": "replace", "path": "/sonatra/wordCorrectionThreshold", "value": null}])",
         [](const StorageSnapshot& s) { EXPECT_EQ(s.sonatra.wordCorrectionThreshold, 0.84); }},
        {"text where a bool belongs in the lenient domain", "snapshot-minimal.json",
         R"([{"op": "add", "path": "/sonatra/translateToEnglish", "value": "yes"}])", none, "sonatra.translateToEnglish"},
        {"an embedded record that does not read", "snapshot-minimal.json",
         R"([{"op": "add", "path": "/sonatra/prompts", "value": [{"id": "p"}]}])", none, "sonatra.prompts.Index 0.displayName"},
        {"legacy keys are read", "snapshot-minimal.json",
         R"([{"op": "add", "path": "/sonatra/selectedTranscriptionLanguage", "value": "de"},
             {"op": "add", "path": "/sonatra/languageEnabledByProvider", "value": {"groq": "fr", "soniox": ""}}])",
         [](const StorageSnapshot& s) {
             // In the document the two legacy keys carry no "legacy" in their names; only the
             // members do.
             EXPECT_EQ(s.sonatra.legacySelectedTranscriptionLanguage, "de");
             // The empty text for "soniox" stays as an entry. It must not be dropped on reading,
             // because applying a snapshot treats an empty entry differently from a missing one.
             EXPECT_EQ(s.sonatra.legacyLanguageEnabledByProvider,
                       (std::map<std::string, std::string>{{"groq", "fr"}, {"soniox", ""}}));
         }},
        {"missing app domain", "snapshot-full.json", R"([{"op": "remove", "path": "/app"}])", none, "app"},
        {"keyboard without its theme", "snapshot-full.json", R"([{"op": "remove", "path": "/keyboard/keyboardTheme"}])", none,
         "keyboard.keyboardTheme"},
        {"null where a required value belongs", "snapshot-full.json",
         R"([{"op": "replace", "path": "/overlay/panelFontSize", "value": null}])", none, "overlay.panelFontSize"},
        {"whole sound effect number", "snapshot-full.json",
         R"([{"op": "replace", "path": "/keyboard/keyboardSoundEffect", "value": 2}])",
         [](const StorageSnapshot& s) { EXPECT_EQ(s.keyboard.keyboardSoundEffect, 2); }},
        {"sound effect number with a fraction", "snapshot-full.json",
         R"([{"op": "replace", "path": "/keyboard/keyboardSoundEffect", "value": 2.5}])", none, "keyboard.keyboardSoundEffect"},
        {"schema version 7 is kept as read", "snapshot-full.json", R"([{"op": "replace", "path": "/schemaVersion", "value": 7}])",
         [](const StorageSnapshot& s) { EXPECT_EQ(s.schemaVersion, 7); }},
        {"schema version 2 is kept as read", "snapshot-full.json", R"([{"op": "replace", "path": "/schemaVersion", "value": 2}])",
         [](const StorageSnapshot& s) { EXPECT_EQ(s.schemaVersion, 2); }},
        {"unknown keys at every level", "snapshot-full.json",
         R"([{"op": "add", "path": "/exportedBy", "value": "someone"}, {"op": "add", "path": "/app/x", "value": 1},
             {"op": "add", "path": "/keyboard/x", "value": []}, {"op": "add", "path": "/overlay/x", "value": null},
             {"op": "add", "path": "/sonatra/x", "value": {}}, {"op": "add", "path": "/bindings/x", "value": "y"}])",
         [](const StorageSnapshot& s) { EXPECT_EQ(s.app.appTheme, "dark"); }},
        {"favorites missing", "snapshot-full.json", R"([{"op": "remove", "path": "/favorites"}])", none, "favorites"},
        {"shortcut data that is not Base64", "snapshot-full.json",
         R"([{"op": "replace", "path": "/app/tappelinToggleShortcutData", "value": "not base64!"}])", none,
         "app.tappelinToggleShortcutData"},
        {"binding data with bad padding", "snapshot-full.json",
         R"([{"op": "replace", "path": "/bindings/profileBindingsData", "value": "e30"}])", none, "bindings.profileBindingsData"},
        {"shortcut data is carried unread", "snapshot-full.json",
         R"([{"op": "replace", "path": "/app/tappelinToggleShortcutData", "value": "AP8="}])",
         [](const StorageSnapshot& s) { EXPECT_EQ(s.app.tappelinToggleShortcutData, (base::Bytes{0x00, 0xff})); }},
        {"a date given as text", "snapshot-full.json", R"([{"op": "replace", "path": "/createdAt", "value": "yesterday"}])", none,
         "createdAt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto document = patched(c.fixture, c.patch);
        if (c.failurePath) {
            // Only a DecodingError counts. An exception of another type leaves the loop and fails
            // the whole test, so later cases would not run.
            try {
                base::decode<StorageSnapshot>(document);
                ADD_FAILURE() << "expected a decoding error";
            } catch (const base::DecodingError& error) {
                EXPECT_EQ(error.codingPathText(), c.failurePath);
            }
        } else {
            c.check(base::decode<StorageSnapshot>(document));
        }
    }
}

TEST(StorageSnapshotTest, DocumentsThatAreNoObjectFail) {
    // A list and a text at the top level, then an object whose "app" is a list. The third has its
    // version and date filled in, so those two are not what is wrong with it.
    for (const char* text : {R"([])", R"("snapshot")", R"({"schemaVersion": 3, "createdAt": 0, "app": []})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(base::decode<StorageSnapshot>(base::parseJson(text)), base::DecodingError);
    }
}

TEST(StorageSnapshotTest, WritingLeavesOutAbsentOptionalsAndTheLegacyKeys) {
    // Both legacy keys are put in first; their absence from the output would prove nothing if they
    // had never been read.
    auto document = patched("snapshot-minimal.json", R"([{"op": "add", "path": "/sonatra/selectedTranscriptionLanguage", "value": "de"},
        {"op": "add", "path": "/sonatra/languageEnabledByProvider", "value": {"groq": "fr"}}])");
    const base::Json written = base::encode(base::decode<StorageSnapshot>(document));

    EXPECT_FALSE(written["keyboard"].contains("keyboardX"));
    EXPECT_FALSE(written["keyboard"].contains("keyboardY"));
    EXPECT_FALSE(written["app"].contains("tappelinToggleShortcutData"));
    const auto& sonatra = written["sonatra"];
    EXPECT_FALSE(sonatra.contains("selectedTranscriptionLanguage"));
    EXPECT_FALSE(sonatra.contains("languageEnabledByProvider"));
    EXPECT_FALSE(sonatra.contains("voiceFocusEnabled"));
    // The count catches what the single checks do not name: an optional written as null, for
    // example, would raise it above 21.
    EXPECT_EQ(sonatra.size(), 21u) << "the 21 keys that are always written";
    // The fallback taken while reading is written out as an ordinary value, so the new document no
    // longer depends on a reader's fallback.
    EXPECT_EQ(sonatra["wordCorrectionThreshold"], 0.84);
}

TEST(StorageSnapshotTest, WriteAndReadRoundTrip) {
    const auto first = base::decode<StorageSnapshot>(base::parseJson(fixture("snapshot-full.json")));
    const base::Json written = base::encode(first);
    // Goes through text and not just through Json values, so the writer's number format and
    // escaping are tested as well.
    const auto second = base::decode<StorageSnapshot>(base::parseJson(base::writeJson(written)));

    // Shows that a second trip changes nothing, but it would miss a field that both reads drop.
    // The comparison with the fixture itself closes that gap.
    EXPECT_EQ(unordered(base::encode(second)), unordered(written));
    // Every field of the fixture came through, the bytes and the embedded records included.
    auto fixtureDocument = base::parseJson(fixture("snapshot-full.json"));
    fixtureDocument["sonatra"].erase("automationConfiguration");  // {} reads as the full default
    auto writtenDocument = written;
    // Taken out of both sides, because the written record holds its defaults spelled out where the
    // fixture has {}. That the record was read at all is checked by has_value() at the end.
    writtenDocument["sonatra"].erase("automationConfiguration");
    EXPECT_EQ(unordered(writtenDocument), unordered(fixtureDocument));
    // -40.25, like the 788918400.5 below, has an exact binary form, so plain equality is correct.
    // The two also show that sign and fraction survive.
    EXPECT_EQ(second.keyboard.keyboardY, -40.25);
    EXPECT_EQ(second.createdAt, base::Date{788918400.5});
    EXPECT_EQ(second.bindings.profileBindingsData, bytes(R"({"global":{}})"));
    EXPECT_TRUE(second.sonatra.automationConfiguration.has_value());
}

TEST(StorageSnapshotTest, NonFiniteNumbersCannotBeWritten) {
    // JSON has no notation for NaN or infinity, so encoding has to fail rather than write
    // something else in their place.
    for (double width : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto snapshot = base::decode<StorageSnapshot>(base::parseJson(fixture("snapshot-full.json")));
        // Set in memory after decoding, since no JSON document could bring such a number in.
        snapshot.keyboard.keyboardWidth = width;
        EXPECT_THROW(base::encode(snapshot), base::EncodingError);
    }
}

}  // namespace
}  // namespace mirelunestorage

/*
 * Checks the texts shown for engine unload policies and for provider, option and model labels
 * against a string table made up for the test. Each test spawns a child process that installs its
 * table through useTable, looks up the texts, prints mismatches to stderr and exits with their
 * number. The parent sees just that exit status, so zero is a pass. The table has to be installed
 * before the first lookup in the child.
 */
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <base/Localizer.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

using namespace keelbase;
using Policy = LocalTranscriptionEngineUnloadPolicy;

// The fixed texts are kept for the life of the process once resolved, so each check runs in a
// fresh copy of the test program that sees only the test string table.
class TranscriptionTextIntegrationTest : public ::testing::Test {
protected:
    // The threadsafe style runs the test program again for the child, so nothing is resolved there
    // yet. The fast style only forks and would hand down whatever the parent had already resolved.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void useTable(const platform::testing::TemporaryDirectory& folder, const std::string& table) {
    std::filesystem::create_directories(folder.path() / "Keelbase");
    // The stream is a temporary that closes at the end of this statement, so the table is fully on
    // disk before the localizer is reset and reads it.
    std::ofstream(folder.path() / "Keelbase" / "Localizable.json") << table;
    setenv("MIRELUNE_RESOURCES_DIR", folder.path().c_str(), 1);
    base::Localizer::resetForTesting();
}

int unloadPolicyNameFailures() {
    platform::testing::TemporaryDirectory folder;
    useTable(folder, R"({
        "TranscriptionModelUnloadPolicy.Never": "never",
        "TranscriptionModelUnloadPolicy.Immediately": "now",
        "TranscriptionModelUnloadPolicy.ThirtySeconds": "30 s",
        "TranscriptionModelUnloadPolicy.OneMinute": "1 min",
        "TranscriptionModelUnloadPolicy.ThreeMinutes": "3 min",
        "TranscriptionModelUnloadPolicy.FiveMinutes": "5 min",
        "TranscriptionModelUnloadPolicy.TenMinutes": "10 min",
        "TranscriptionModelUnloadPolicy.MinutesFormat": "%lld minutes",
        "TranscriptionModelUnloadPolicy.SecondsFormat": "%lld seconds"})");
    struct Case {
        Policy policy;
        const char* expected;
    };
    // Five idle times have a name of their own. Others go through a format: 0, 120 and 3600 divide
    // by 60 and read as minutes, 90 does not and stays in seconds. Zero idle time is not the same
    // as immediately(). The last row is 18446744073709551615 - 15, expected with its unsigned
    // digits; read as signed it would show -16.
    const Case cases[] = {
        {Policy::never(), "never"},
        {Policy::immediately(), "now"},
        {Policy::afterIdle(30), "30 s"},
        {Policy::afterIdle(60), "1 min"},
        {Policy::afterIdle(180), "3 min"},
        {Policy::afterIdle(300), "5 min"},
        {Policy::afterIdle(600), "10 min"},
        {Policy::afterIdle(0), "0 minutes"},
        {Policy::afterIdle(90), "90 seconds"},
        {Policy::afterIdle(120), "2 minutes"},
        {Policy::afterIdle(3600), "60 minutes"},
        {Policy::afterIdle(std::numeric_limits<std::uint64_t>::max() - 15), "18446744073709551600 seconds"},
    };
    int failures = 0;
    for (const auto& c : cases) {
        const auto shown = c.policy.displayName();
        if (shown != c.expected) {
            std::fprintf(stderr, "expected \"%s\", shown \"%s\"\n", c.expected, shown.c_str());
            ++failures;
        }
    }
    return failures;
}

int missingKeyFailures() {
    platform::testing::TemporaryDirectory folder;
    useTable(folder, R"({"TranscriptionOption.LanguageLabel": "Sprache"})");
    int failures = 0;
    auto expect = [&failures](const std::string& shown, const std::string& expected) {
        if (shown == expected) return;
        std::fprintf(stderr, "expected \"%s\", shown \"%s\"\n", expected.c_str(), shown.c_str());
        ++failures;
    };
    const auto& rows = SonatraDefaults::transcriptionProviders();
    // Returns a copy of the row. The id must be in the provider list, because the search result is
    // dereferenced directly.
    auto row = [&rows](const std::string& id) { return *std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.id == id; }); };
    const auto whisper = row("openai-whisper-base");
    // The one key with an entry proves that the test table is in use; the later checks expect the
    // bare key.
    expect(whisper.availableOptions.at(0).label, "Sprache");
    expect(whisper.availableOptions.at(2).label, "TranscriptionOption.AccuracyFirstLabel");
    expect(whisper.name, "TranscriptionProvider.OpenAIWhisperBase.Name");
    expect(row("deepgram").description, "TranscriptionProvider.Deepgram.Description");
    expect(Policy::never().displayName(), "TranscriptionModelUnloadPolicy.Never");
    // The fallback key has no placeholder, so the 120 seconds leave no trace in the text.
    expect(Policy::afterIdle(120).displayName(), "TranscriptionModelUnloadPolicy.MinutesFormat");
    LocalTranscriptionModelDescriptor unknown;
    unknown.artifactFormat = LocalTranscriptionArtifactFormat::unknown;
    expect(unknown.unsupportedInCurrentBuildMessage().value_or(""), "TranscriptionModel.UnsupportedInCurrentBuildMessage");
    return failures;
}

TEST_F(TranscriptionTextIntegrationTest, UnloadPolicyNames) {
    EXPECT_EXIT(std::exit(unloadPolicyNameFailures()), ::testing::ExitedWithCode(0), "");
}

TEST_F(TranscriptionTextIntegrationTest, KeysWithoutEntryShowTheKey) {
    EXPECT_EXIT(std::exit(missingKeyFailures()), ::testing::ExitedWithCode(0), "");
}

}  // namespace

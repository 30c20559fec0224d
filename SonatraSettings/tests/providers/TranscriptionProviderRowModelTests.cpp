/*
 * Builds provider rows from a descriptor and an optional install state, then checks what the row
 * model derives from them: chips, tints, progress, the action area and the buttons. A row is plain
 * data, so a test sets fields and asks at once, with no refresh in between. Expected texts go
 * through the same localizer as the model, so the tests pin keys and arguments and not the
 * wording. The last test covers the list item that pairs a descriptor with its state, where
 * equality and identity are separate questions.
 */
#include <sonatrasettings/providers/TranscriptionProviderItem.h>
#include <sonatrasettings/providers/TranscriptionProviderRowModel.h>

#include "ProviderCatalogueFixture.h"

#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sonatrasettings {
namespace {

namespace Fixture = testing::ProviderCatalogueFixture;
using keelbase::LocalTranscriptionModelState;
using Area = TranscriptionProviderRowModel::ActionArea;
using Presentation = TranscriptionProviderRowPresentation;

// Without arguments the text is returned as it stands and does not pass through the formatter.
std::string rowKey(const char* key, std::vector<std::string> arguments = {}) {
    const std::string text = base::Localizer::string("SonatraSettings", key);
    return arguments.empty() ? text : base::formatLocalized(text, arguments);
}

// The model ID is the same in every state, so two states differ just by the arguments given here.
// The defaults describe a model with no download running and no bytes on disk.
LocalTranscriptionModelState installState(bool downloaded, bool downloading = false, std::optional<double> progress = std::nullopt,
                                          std::optional<double> speed = std::nullopt, std::int64_t partial = 0) {
    LocalTranscriptionModelState state;
    state.modelID = "m";
    state.isDownloaded = downloaded;
    state.isDownloading = downloading;
    state.downloadProgress = progress;
    state.downloadSpeed = speed;
    state.partialSize = partial;
    return state;
}

// Leaving out the state means that nothing is known about an installation, which is not the same
// input as a state that says the model is not downloaded. Fields not set here keep the row model's
// defaults.
TranscriptionProviderRowModel rowOf(keelbase::TranscriptionProviderDescriptor provider,
                                    std::optional<LocalTranscriptionModelState> state = std::nullopt) {
    TranscriptionProviderRowModel row;
    row.provider = std::move(provider);
    row.localState = std::move(state);
    return row;
}

TEST(TranscriptionProviderRowModelTest, TitleAndCapabilityChips) {
    // Varies the size alone. The language list is emptied, so the capability chips of these rows
    // come down to the language count, which is shown even when it is 0.
    auto sized = [](std::int64_t megabytes) {
        auto provider = Fixture::mlxModel();
        auto model = *provider.backend.localModel();
        model.sizeMB = megabytes;
        provider.backend = keelbase::TranscriptionProviderBackend::local(model);
        provider.supportedLanguages = {};
        return provider;
    };
    auto activeCloud = rowOf(Fixture::apiKeyCloudProvider());
    activeCloud.isActive = true;
    activeCloud.showsSelectionHighlight = true;
    // Active but without the highlight: this row shows that the selected chip depends on the
    // highlight and not on being active alone.
    auto activeUnhighlighted = rowOf(Fixture::apiKeyCloudProvider());
    activeUnhighlighted.isActive = true;
    // A download at a quarter with 5,000,000 bytes on disk adds two chips, "25" percent and "5
    // MB", so the partial size is counted in decimal units.
    auto partial = rowOf(Fixture::whisperCppModel(), installState(false, true, 0.25, std::nullopt, 5'000'000));
    auto english = sized(0);
    // A single language gets a chip with wording of its own in place of the count format.
    english.supportedLanguages = {"en-US"};
    struct Case {
        const char* label;
        TranscriptionProviderRowModel row;
        std::vector<std::string> title, capabilities;
    };
    // Sizes switch from megabytes to gigabytes at 1000, not 1024: 999 stays "999" and 1000 becomes
    // "1.0". A size of 0 means unknown and gives no chip. When automatic detection is among the
    // languages, its chip takes the place of the count.
    const Case cases[] = {
        {"999 MB", rowOf(sized(999)), {rowKey("Shared.MegabytesFormat", {"999"})}, {rowKey("Transcription.ProviderLanguagesFormat", {"0"})}},
        {"1000 MB", rowOf(sized(1000)), {rowKey("Shared.GigabytesFormat", {"1.0"})}, {rowKey("Transcription.ProviderLanguagesFormat", {"0"})}},
        {"no size", rowOf(sized(0)), {}, {rowKey("Transcription.ProviderLanguagesFormat", {"0"})}},
        {"one language", rowOf(english), {}, {rowKey("Transcription.ProviderOneLanguageChip")}},
        {"selected cloud",
         activeCloud,
         {rowKey("Transcription.ProviderSelectedChip"), rowKey("Transcription.ProviderCloudChip")},
         {rowKey("Transcription.ProviderRealtimeChip"), rowKey("Transcription.ProviderLanguagesFormat", {"3"})}},
        {"active without highlight", activeUnhighlighted, {rowKey("Transcription.ProviderCloudChip")},
         {rowKey("Transcription.ProviderRealtimeChip"), rowKey("Transcription.ProviderLanguagesFormat", {"3"})}},
        {"auto among the languages, partial download",
         partial,
         {rowKey("Shared.MegabytesFormat", {"466"})},
         {rowKey("Transcription.ProviderTranslateChip"), rowKey("Transcription.ProviderAutoLanguageChip"),
          rowKey("Transcription.ProviderPercentOnlyFormat", {"25"}), rowKey("Transcription.ProviderPartialDownloadFormat", {"5 MB"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Whole lists are compared, so the order of the chips is part of what is checked: selected
        // comes before cloud, and the download chips come last.
        EXPECT_EQ(c.row.titleChips(), c.title);
        EXPECT_EQ(c.row.capabilityChips(), c.capabilities);
    }
    EXPECT_EQ(rowKey("Shared.GigabytesFormat", {"1.5"}), rowOf(sized(1500)).titleChips().front());
}

TEST(TranscriptionProviderRowModelTest, BackgroundAndBorderTints) {
    using Base = RowTint::Base;
    struct Case {
        const char* label;
        Presentation presentation;
        bool highlight, active, hovered;
        RowTint fill, border;
        double width;
    };
    // The rules apply in a fixed order: the highlight wins over everything, then the summary
    // presentation, then hovering, and otherwise there is no tint. Being active changes nothing by
    // itself, as the plain row shows. The width is 1.5 with the highlight and 0.5 without it, even
    // where the border has no tint.
    const Case cases[] = {
        {"summary, no highlight", Presentation::summary, false, false, false, {Base::primary, 0.04}, {Base::primary, 0.06}, 0.5},
        {"summary, no highlight, hovered", Presentation::summary, false, true, true, {Base::primary, 0.04}, {Base::primary, 0.06}, 0.5},
        {"highlighted and active", Presentation::full, true, true, false, {Base::accent, 0.08}, {Base::accent, 0.35}, 1.5},
        {"highlighted summary", Presentation::summary, true, true, true, {Base::accent, 0.08}, {Base::accent, 0.35}, 1.5},
        {"active without highlight, hovered", Presentation::full, false, true, true, {Base::primary, 0.03}, {Base::primary, 0.06}, 0.5},
        {"plain", Presentation::full, false, true, false, {}, {}, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto row = rowOf(Fixture::apiKeyCloudProvider());
        row.presentation = c.presentation;
        row.showsSelectionHighlight = c.highlight;
        row.isActive = c.active;
        row.isHovered = c.hovered;
        EXPECT_EQ(row.background(), c.fill);
        EXPECT_EQ(row.border(), c.border);
        EXPECT_EQ(row.borderWidth(), c.width);
    }
    auto summary = rowOf(Fixture::apiKeyCloudProvider());
    summary.presentation = Presentation::summary;
    EXPECT_EQ(summary.cornerRadius(), 12);
    EXPECT_EQ(summary.verticalPadding(), 16);
}

TEST(TranscriptionProviderRowModelTest, ProgressBarStatusAndDimming) {
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        std::optional<LocalTranscriptionModelState> state;
        bool installing;
        bool bar;
        double value;
        bool status;
        double dim;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bar shows while a download or an installation runs, and its value is kept between 0 and
    // 1: 1.7 becomes 1, -0.2 becomes 0, and a value that is not a number becomes 0. An
    // installation without a state shows an empty bar. Full strength is for cloud rows and
    // installed models of a known format; other rows are dimmed to 0.6, also while they download.
    const Case cases[] = {
        {"not installed", Fixture::whisperCppModel(), std::nullopt, false, false, 0, true, 0.6},
        {"installing without a state", Fixture::whisperCppModel(), std::nullopt, true, true, 0, false, 0.6},
        {"downloading past the end", Fixture::whisperCppModel(), installState(false, true, 1.7), false, true, 1, false, 0.6},
        {"downloading below zero", Fixture::whisperCppModel(), installState(false, true, -0.2), false, true, 0, false, 0.6},
        {"progress not a number", Fixture::whisperCppModel(), installState(false, true, nan), false, true, 0, false, 0.6},
        {"installed", Fixture::whisperCppModel(), installState(true), false, false, 0, true, 1},
        {"installed, unknown format", Fixture::unknownFormatModel(), installState(true), false, false, 0, true, 0.6},
        {"cloud", Fixture::apiKeyCloudProvider(), std::nullopt, false, false, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto row = rowOf(c.provider, c.state);
        row.isInstalling = c.installing;
        // The message is set in every case, so where it is not shown the progress bar is what
        // suppresses it.
        row.statusMessage = "Something to say";
        EXPECT_EQ(row.showsProgressBar(), c.bar);
        // A value that is not a number compares unequal to everything, so this check would also
        // fail if one got through.
        EXPECT_EQ(row.progressValue(), c.value);
        EXPECT_EQ(row.showsStatusMessage(), c.status);
        EXPECT_EQ(row.dimFactor(), c.dim);
    }
}

TEST(TranscriptionProviderRowModelTest, ProgressText) {
    struct Case {
        const char* label;
        std::optional<double> progress;
        std::optional<double> speed;
        std::optional<std::string> text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The speed is cut and not rounded, so 999.9 reads "999 bytes" and not "1 KB".
    const std::string speed999 = rowKey("Transcription.ProviderPerSecondFormat", {"999 bytes"});
    // The percentage is rounded with halves going up: 0.125 is 12.5 percent and reads "13". It is
    // limited to 0 through 100, and a missing or invalid progress reads "0". A speed of 0 or
    // without end is left out, and the text then uses the format with the percentage alone.
    const Case cases[] = {
        {"an eighth", 0.125, std::nullopt, rowKey("Transcription.ProviderPercentOnlyFormat", {"13"})},
        {"half", 0.5, std::nullopt, rowKey("Transcription.ProviderPercentOnlyFormat", {"50"})},
        {"below zero", -0.2, std::nullopt, rowKey("Transcription.ProviderPercentOnlyFormat", {"0"})},
        {"past the end", 1.7, std::nullopt, rowKey("Transcription.ProviderPercentOnlyFormat", {"100"})},
        {"absent", std::nullopt, std::nullopt, rowKey("Transcription.ProviderPercentOnlyFormat", {"0"})},
        {"not a number", nan, std::nullopt, rowKey("Transcription.ProviderPercentOnlyFormat", {"0"})},
        {"with a speed", 0.13, 999.9, rowKey("Transcription.ProviderPercentWithSpeedFormat", {"13", speed999})},
        {"a speed of 0", 0.13, 0, rowKey("Transcription.ProviderPercentOnlyFormat", {"13"})},
        {"an endless speed", 0.13, infinity, rowKey("Transcription.ProviderPercentOnlyFormat", {"13"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rowOf(Fixture::whisperCppModel(), installState(false, true, c.progress, c.speed)).progressText(), c.text);
    }
    // Extraction counts as progress although the download flag is off.
    auto extracting = installState(false, false, 0.5);
    extracting.isExtracting = true;
    EXPECT_EQ(rowOf(Fixture::whisperCppModel(), extracting).progressText(), rowKey("Transcription.ProviderPercentOnlyFormat", {"50"}));
    // An installation that has no state yet still gets a text, starting at 0 percent.
    auto installing = rowOf(Fixture::whisperCppModel());
    installing.isInstalling = true;
    EXPECT_EQ(installing.progressText(), rowKey("Transcription.ProviderPercentOnlyFormat", {"0"}));
    // With nothing running there is no text at all, which differs from a text of 0 percent.
    EXPECT_FALSE(rowOf(Fixture::whisperCppModel(), installState(false)).progressText());
    EXPECT_EQ(TranscriptionProviderRowModel::formattedSpeed(999.9), speed999);
}

TEST(TranscriptionProviderRowModelTest, ActionAreaAndPredicates) {
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        std::optional<LocalTranscriptionModelState> state;
        bool installing, active;
        Area area;
        bool select, canSelect, downloadURL;
    };
    // A cloud row leads to settings whatever the local state says, even one that claims a running
    // download. For local rows progress comes before installed, so reinstalling shows progress
    // while the model stays selectable. An unknown format separates installed from not installed,
    // because the two get different areas. The select button needs an installed, usable model that
    // is idle and not yet active, while canSelect ignores whether it is active.
    const Case cases[] = {
        {"cloud", Fixture::apiKeyCloudProvider(), installState(true, true), false, false, Area::settings, false, true, false},
        {"installing without state", Fixture::whisperCppModel(), std::nullopt, true, false, Area::progress, false, false, true},
        {"installing an installed model", Fixture::whisperCppModel(), installState(true), true, false, Area::progress, false, true, true},
        {"downloading", Fixture::whisperCppModel(), installState(false, true), false, false, Area::progress, false, false, true},
        {"installed", Fixture::whisperCppModel(), installState(true), false, false, Area::installed, true, true, true},
        {"installed and active", Fixture::whisperCppModel(), installState(true), false, true, Area::installed, false, true, true},
        {"installed, unknown format", Fixture::unknownFormatModel(), installState(true), false, false, Area::unsupportedInstalled, false,
         false, true},
        {"not installed", Fixture::whisperCppModel(), installState(false), false, false, Area::download, false, false, true},
        {"managed Whisper model, not installed", Fixture::managedWhisperModel(), installState(false), false, false, Area::download, false,
         false, true},
        {"managed Whisper model, installed", Fixture::managedWhisperModel(), installState(true), false, false, Area::installed, true, true,
         true},
        {"MLX managed, which this build cannot run", Fixture::mlxModel(), std::nullopt, false, false, Area::unsupported, false, false,
         true},
        {"unknown format, not installed", Fixture::unknownFormatModel(), std::nullopt, false, false, Area::unsupported, false, false, true},
        {"system recogniser, no source", Fixture::systemRecognizer(), std::nullopt, false, false, Area::unavailable, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto row = rowOf(c.provider, c.state);
        row.isInstalling = c.installing;
        row.isActive = c.active;
        EXPECT_EQ(row.actionArea(), c.area);
        EXPECT_EQ(row.showsSelectButton(), c.select);
        EXPECT_EQ(row.canSelect(), c.canSelect);
        EXPECT_EQ(row.hasDownloadURL(), c.downloadURL);
    }
}

TEST(TranscriptionProviderRowModelTest, SummaryStripAndLoadToMemory) {
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        std::optional<LocalTranscriptionModelState> state;
        Presentation presentation;
        bool details, loaded;
        bool load, strip, setup, beside;
    };
    // The load button needs the summary presentation and an installed model of a known format that
    // is not in memory yet. Inline details hide the button strip, and the load button then moves
    // beside the title, so the second case has no strip but has the button there. Setup stays
    // available in both layouts, but not for a model that is missing or cannot run.
    const Case cases[] = {
        {"installed summary", Fixture::whisperCppModel(), installState(true), Presentation::summary, false, false, true, true, true, false},
        {"with details", Fixture::whisperCppModel(), installState(true), Presentation::summary, true, false, true, false, true, true},
        {"loaded", Fixture::whisperCppModel(), installState(true), Presentation::summary, false, true, false, true, true, false},
        {"full layout", Fixture::whisperCppModel(), installState(true), Presentation::full, false, false, false, true, true, false},
        {"not installed", Fixture::whisperCppModel(), std::nullopt, Presentation::summary, false, false, false, false, false, false},
        {"unknown format", Fixture::unknownFormatModel(), installState(true), Presentation::summary, false, false, false, false, false, false},
        {"cloud", Fixture::apiKeyCloudProvider(), std::nullopt, Presentation::summary, false, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto row = rowOf(c.provider, c.state);
        row.presentation = c.presentation;
        row.hasInlineDetailsView = c.details;
        row.isModelLoadedInMemory = c.loaded;
        EXPECT_EQ(row.showsLoadToMemoryButton(), c.load);
        EXPECT_EQ(row.showsInlineActionButtons(), c.strip);
        EXPECT_EQ(row.showsInlineSetupButton(), c.setup);
        EXPECT_EQ(row.showsLoadToMemoryBesideTitle(), c.beside);
    }
    auto row = rowOf(Fixture::whisperCppModel(), installState(true));
    // Enabled is a separate question from shown: it needs a callback and no load in progress.
    EXPECT_FALSE(row.isLoadToMemoryEnabled());
    // An empty callback is enough, since only its presence is looked at.
    row.onLoadToMemory = [] {};
    EXPECT_TRUE(row.isLoadToMemoryEnabled());
    row.isLoadingModelIntoMemory = true;
    EXPECT_FALSE(row.isLoadToMemoryEnabled());
}

TEST(TranscriptionProviderItemTest, EqualOnlyWithEqualRowsAndStates) {
    const auto provider = Fixture::whisperCppModel();
    // Just the description changes, so the ID stays that of the original and the ID check below
    // holds for this pair too.
    auto otherDescription = provider;
    otherDescription.description = "Another text.";
    // The other two states each differ from this one in a single value, progress or speed, so a
    // comparison that left out either field would fail a case.
    auto faster = installState(false, true, 0.5, 100);
    auto further = installState(false, true, 0.6, 100);
    auto slower = installState(false, true, 0.5, 50);
    struct Case {
        const char* label;
        TranscriptionProviderItem a, b;
        bool equal;
    };
    const Case cases[] = {
        {"one with a state, one without", {provider, faster}, {provider, std::nullopt}, false},
        {"states differ in progress", {provider, faster}, {provider, further}, false},
        {"states differ in speed", {provider, faster}, {provider, slower}, false},
        {"rows differ in the description", {provider, std::nullopt}, {otherDescription, std::nullopt}, false},
        {"both without state", {provider, std::nullopt}, {provider, std::nullopt}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.a == c.b, c.equal);
        // The ID is the same even where the items are unequal, so a change of state or description
        // reads as an update of the same item and not as a new one.
        EXPECT_EQ(c.a.id(), c.b.id());
    }
}

}  // namespace
}  // namespace sonatrasettings

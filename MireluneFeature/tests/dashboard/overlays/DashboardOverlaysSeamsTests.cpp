#include "dashboard/overlays/DashboardOverlays.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace mirelunefeature {
namespace {

using mireluneoverlays::TranscriptionResultPresentation;
using mirelunestorage::StorageKeys;
using Mode = TranscriptionResultPresentation::Mode;
using Strings = std::vector<std::string>;

// Overlays over nothing but their seams: no panel windows, and each action seam writing what it
// was asked into `asked`; the request, the screens and the pointer are what `request`, `screens`
// (none unless set) and `pointer` hold, and the reads of the last two are counted.
struct OverlaysWithoutADashboard {
    OverlaysWithoutADashboard() { make(); }

    void make() {
        DashboardOverlays::Seams seams;
        seams.model = &model;
        seams.defaults = defaults.get();
        seams.scheduler = &scheduler;
        seams.playSound = [](mireluneoverlays::OverlaySoundEffect) {};
        seams.request = [this] { return request; };
        seams.promptName = [](const std::string&) { return std::nullopt; };
        seams.screens = [this] {
            ++displayReads;
            return screens;
        };
        seams.pointerLocation = [this](const std::vector<platform::ui::Screen>&) {
            ++pointerReads;
            return pointer;
        };
        seams.injectText = [this](const std::string& text) { asked.push_back("inject " + text); };
        seams.applyRewriteChoice = [this](const keelbase::RewriteChoice& choice, const std::string& sourceText, bool) {
            asked.push_back("choice " + choice.text + " over " + sourceText);
        };
        seams.applyRewriteText = [this](const std::string& text, bool) { asked.push_back("rewrite " + text); };
        seams.copyText = [this](const std::string& text) { asked.push_back("copy " + text); };
        seams.log = [this](Strings lines) { asked.insert(asked.end(), lines.begin(), lines.end()); };
        seams.panelDismissed = [this] { asked.push_back("dismissed"); };
        seams.resultWithdrawn = [this] { asked.push_back("withdrawn"); };
        seams.summaryExpired = [this] { asked.push_back("summary expired"); };
        seams.panelsHidden = [this] { asked.push_back("hidden"); };
        overlays = std::make_unique<DashboardOverlays>(std::move(seams));
        QObject::connect(overlays.get(), &DashboardOverlays::changed, [this](DashboardProperty property) { ++signals[property]; });
    }

    void advance(double seconds) {
        scheduler.advance(platform::Duration{seconds});
        QCoreApplication::processEvents();
    }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    mireluneoverlays::VoiceCaptureOverlayModel model;
    DashboardOverlays::Request request;
    std::vector<platform::ui::Screen> screens;
    std::optional<platform::Point> pointer;
    int displayReads = 0;
    int pointerReads = 0;
    Strings asked;
    std::map<DashboardProperty, int> signals;
    std::unique_ptr<DashboardOverlays> overlays;
};

TEST(DashboardOverlaysSeamsTest, ASettingSignalsOnlyWhenItChangesAndIsReadBackByTheNextOverlays) {
    struct Case {
        const char* name;
        DashboardProperty property;
        std::function<void(DashboardOverlays&)> change;
        std::function<bool(const DashboardOverlays&)> holdsChange;
    };
    const Case cases[] = {
        {"style", DashboardProperty::overlayStyle, [](DashboardOverlays& o) { o.set_overlayStyle("top"); },
         [](const DashboardOverlays& o) { return o.overlayStyle() == "top"; }},
        {"all screens", DashboardProperty::overlayOnAllScreens, [](DashboardOverlays& o) { o.set_overlayOnAllScreens(true); },
         [](const DashboardOverlays& o) { return o.overlayOnAllScreens(); }},
        {"sound", DashboardProperty::overlaySoundEffectsEnabled, [](DashboardOverlays& o) { o.set_overlaySoundEffectsEnabled(false); },
         [](const DashboardOverlays& o) { return !o.overlaySoundEffectsEnabled(); }},
        {"panel font size", DashboardProperty::panelFontSize, [](DashboardOverlays& o) { o.set_panelFontSize(21); },
         [](const DashboardOverlays& o) { return o.panelFontSize() == 21; }},
        {"font name", DashboardProperty::overlayFontName, [](DashboardOverlays& o) { o.set_overlayFontName("DejaVu Serif"); },
         [](const DashboardOverlays& o) { return o.overlayFontName() == "DejaVu Serif"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlaysWithoutADashboard fixture;
        c.change(*fixture.overlays);
        c.change(*fixture.overlays);
        EXPECT_EQ(fixture.signals[c.property], 1);
        fixture.make();
        EXPECT_TRUE(c.holdsChange(*fixture.overlays));
    }
}

// A placement asks for the screens in several of its choices (the key window's, the pointer's, the
// main one); the displays and the pointer are read once for all of them.
TEST(DashboardOverlaysSeamsTest, OnePlacementReadsTheDisplaysOnce) {
    const platform::ui::Screen left{.frame = {{0, 0}, {800, 600}}, .visibleFrame = {{0, 0}, {800, 600}}, .id = 1};
    const platform::ui::Screen right{.frame = {{800, 0}, {1024, 768}}, .visibleFrame = {{800, 0}, {1024, 768}}, .id = 2};
    struct Case {
        const char* name;
        bool onAllScreens;
        std::optional<platform::Point> pointer;
        std::vector<std::uint64_t> targets;
    };
    const Case cases[] = {
        {"the pointer's screen", false, platform::Point{900, 100}, {2}},
        {"no pointer: the main screen", false, std::nullopt, {1}},
        {"every screen", true, platform::Point{900, 100}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlaysWithoutADashboard fixture;
        fixture.screens = {left, right};
        fixture.pointer = c.pointer;
        fixture.overlays->set_overlayOnAllScreens(c.onAllScreens);
        fixture.displayReads = fixture.pointerReads = 0;
        std::vector<std::uint64_t> targets;
        for (const auto& screen : fixture.overlays->overlayTargetScreens()) targets.push_back(screen.id);
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(fixture.displayReads, 1);
        EXPECT_LE(fixture.pointerReads, 1);
    }
}

TEST(DashboardOverlaysSeamsTest, OnlyTheSiriStyleKeepsWhereTheBubbleWasPut) {
    for (const std::string style : {"siri", "dynamicIsland"}) {
        SCOPED_TRACE(style);
        OverlaysWithoutADashboard fixture;
        fixture.overlays->set_overlayStyle("top");
        StorageKeys.siriOverlayOriginX.write(12.0, *fixture.defaults);
        StorageKeys.siriOverlayOriginY.write(34.0, *fixture.defaults);
        fixture.overlays->set_overlayStyle(style);
        EXPECT_EQ(StorageKeys.siriOverlayOriginX.read(*fixture.defaults).has_value(), style == "siri");
        EXPECT_EQ(StorageKeys.siriOverlayOriginY.read(*fixture.defaults).has_value(), style == "siri");
    }
}

TEST(DashboardOverlaysSeamsTest, TheResultPanelsConfirmDeliversThroughItsSeamsAndWithdrawsTheResult) {
    const std::vector<keelbase::RewriteChoice> choices{{"Hi", 0, 5}, {"all", 6, 11}};
    struct Case {
        const char* name;
        TranscriptionResultPresentation presentation;
        std::int64_t selectedOption;
        Strings asked;
    };
    const Case cases[] = {
        {"a transcription is injected", TranscriptionResultPresentation("said", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false),
         0, {"inject said", "dismissed", "withdrawn"}},
        {"the picked choice replaces its range",
         TranscriptionResultPresentation("said", choices, "hello world", std::nullopt, Mode::rewrite, false), 1,
         {"choice all over hello world", "dismissed", "withdrawn"}},
        {"a choice out of range rewrites the whole text",
         TranscriptionResultPresentation("said", choices, "hello world", std::nullopt, Mode::rewrite, false), 2,
         {"rewrite said", "dismissed", "withdrawn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlaysWithoutADashboard fixture;
        fixture.model.set_transcriptionResultPresentation(c.presentation);
        fixture.model.set_selectedOptionIndex(c.selectedOption);
        fixture.overlays->confirmTranscriptionResult(c.presentation.text, c.presentation);
        EXPECT_EQ(fixture.asked, c.asked);
        EXPECT_FALSE(fixture.model.transcriptionResultPresentation());
        EXPECT_EQ(fixture.model.selectedOptionIndex(), 0);
    }
}

TEST(DashboardOverlaysSeamsTest, TheFinishedSummaryExpiresThroughItsSeamButNeverOnceTheOverlaysAreGone) {
    OverlaysWithoutADashboard fixture;
    fixture.request.resultSummary = "Done";
    fixture.overlays->configureOverlayModelHandlers();
    fixture.overlays->syncVoiceCaptureOverlay(3.0);
    EXPECT_TRUE(fixture.model.shouldShow());
    fixture.advance(2.9);
    EXPECT_EQ(fixture.asked, Strings{});
    fixture.advance(0.2);
    EXPECT_EQ(fixture.asked, Strings{"summary expired"});

    fixture.asked.clear();
    fixture.overlays->syncVoiceCaptureOverlay(3.0);
    fixture.overlays.reset();
    fixture.advance(4);
    EXPECT_EQ(fixture.asked, Strings{});
    // The model's handlers outlive the overlays and do nothing.
    fixture.model.confirmTranscriptionResult()("said", TranscriptionResultPresentation("said", std::nullopt, std::nullopt,
                                                                                        std::nullopt, Mode::transcription, false));
    fixture.model.copyTranscriptionResult()("said");
    EXPECT_EQ(fixture.asked, Strings{});
}

}  // namespace
}  // namespace mirelunefeature

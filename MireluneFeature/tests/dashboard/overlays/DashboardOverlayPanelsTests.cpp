#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/OverlayDebugLog.h>
#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>

#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <platform/Workspace.h>
#include <platform/testing/InMemoryPasteboard.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/NotificationCenter.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mirelunefeature {
namespace {

namespace fs = std::filesystem;
using mireluneoverlays::TranscriptionResultPresentation;
using platform::Rect;
using platform::ui::Screen;
using platform::ui::testing::FakeWindowPort;
using testing::DashboardHarness;
using testing::DashboardSpy;

TranscriptionResultPresentation presentation(std::string text, bool withChoices = false) {
    return TranscriptionResultPresentation(std::move(text), std::nullopt, std::string("source"),
                                           withChoices ? std::optional(std::vector<std::string>{"one", "two"}) : std::nullopt,
                                           withChoices ? TranscriptionResultPresentation::Mode::rewrite : TranscriptionResultPresentation::Mode::transcription,
                                           false);
}

std::string contents(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DashboardOverlayPanelsTest : public ::testing::Test {
protected:
    testing::WidgetApplicationFirst application;
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();

    void SetUp() override {
        harness.settle();
        harness.ports->clear();
    }
    std::size_t layouts() const { return harness.ports->count("populateOverlayModel"); }

    // A capture panel and a live-text bubble on the harness's one screen, as the voice road makes them.
    void showCaptureAndBubble() {
        const Screen screen = dashboard.currentScreens().front();
        auto captureWindow = std::make_shared<FakeWindowPort>();
        auto capture = std::make_shared<mireluneoverlays::VoiceCaptureOverlayPanel>(captureModel, screen, *captureWindow, pasteboard);
        captureWindow->orderFrontRegardless();
        dashboard.set_voiceCaptureOverlayPanels({{screen.id, {captureWindow, capture}}});
        auto bubbleWindow = std::make_shared<FakeWindowPort>();
        auto bubble = std::make_shared<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>(screen, *bubbleWindow);
        bubbleWindow->orderFrontRegardless();
        dashboard.set_voiceCaptureSiriTextOverlayPanels({{screen.id, {bubbleWindow, bubble}}});
        dashboard.set_voiceCaptureOverlayInputSource(VoiceCaptureInputSource::systemMicrophone);
    }

    std::shared_ptr<mireluneoverlays::VoiceCaptureOverlayModel> captureModel = std::make_shared<mireluneoverlays::VoiceCaptureOverlayModel>();
    platform::testing::InMemoryPasteboard pasteboard;
};

TEST_F(DashboardOverlayPanelsTest, EverySettingButTheSoundSavesAndLaysOutAgainEvenWhenUnchanged) {
    struct Case {
        const char* key;
        std::function<void(MireluneDashboardModel&)> assignCurrent;
        bool laysOut;
    };
    const Case cases[] = {
        {"Mirelune_OverlayStyle", [](MireluneDashboardModel& d) { d.set_overlayStyle(d.overlayStyle()); }, true},
        {"Mirelune_OverlayOnAllScreens", [](MireluneDashboardModel& d) { d.set_overlayOnAllScreens(d.overlayOnAllScreens()); }, true},
        {"Mirelune_OverlaySoundEffectsEnabled", [](MireluneDashboardModel& d) { d.set_overlaySoundEffectsEnabled(d.overlaySoundEffectsEnabled()); }, false},
        {"Mirelune_OverlayGlassMode", [](MireluneDashboardModel& d) { d.set_overlayGlassMode(d.overlayGlassMode()); }, true},
        {"Mirelune_OverlayLiquidGradientEnabled", [](MireluneDashboardModel& d) { d.set_overlayLiquidGradientEnabled(d.overlayLiquidGradientEnabled()); }, true},
        {"Mirelune_ShowOverlayPromptName", [](MireluneDashboardModel& d) { d.set_showOverlayPromptName(d.showOverlayPromptName()); }, true},
        {"Mirelune_ShowOverlayMicrophoneName", [](MireluneDashboardModel& d) { d.set_showOverlayMicrophoneName(d.showOverlayMicrophoneName()); }, true},
        {"Mirelune_TranscriptionFontSize", [](MireluneDashboardModel& d) { d.set_transcriptionFontSize(d.transcriptionFontSize()); }, true},
        {"Mirelune_PanelFontSize", [](MireluneDashboardModel& d) { d.set_panelFontSize(d.panelFontSize()); }, true},
        {"Mirelune_OverlayFontName", [](MireluneDashboardModel& d) { d.set_overlayFontName(d.overlayFontName()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        DashboardSpy spy(dashboard, *harness.defaults);
        harness.ports->clear();
        c.assignCurrent(dashboard);
        EXPECT_EQ(spy.writes[c.key], 1);
        EXPECT_EQ(layouts(), c.laysOut ? 1u : 0u);
    }
}

TEST_F(DashboardOverlayPanelsTest, ScreenChangesAlwaysAndActivationsOnlyForOneScreenLayOutAgain) {
    harness.displays->announceChange();
    EXPECT_EQ(layouts(), 1u);

    const auto activate = [&] {
        platform::Workspace::postDidActivate(harness.workspace.notificationCenter(), platform::RunningApplication{"org.example.Editor", "Editor", 42});
        harness.settle();
    };
    harness.ports->clear();
    activate();
    EXPECT_EQ(layouts(), 1u);
    dashboard.set_overlayOnAllScreens(true);
    harness.ports->clear();
    activate();
    EXPECT_EQ(layouts(), 0u);
    harness.displays->announceChange();
    EXPECT_EQ(layouts(), 1u);
}

TEST_F(DashboardOverlayPanelsTest, LayingOutSyncsOnlyTheOverlaysThatAreWanted) {
    struct Case {
        const char* name;
        std::optional<std::string> summary;
        bool result, error;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"nothing wanted", std::nullopt, false, false, {"populateOverlayModel"}},
        {"a summary keeps the status", "Done", false, false, {"populateOverlayModel", "syncVoiceCaptureOverlay 3.0"}},
        {"a result", std::nullopt, true, false, {"populateOverlayModel", "syncTranscriptionResultOverlay"}},
        {"an error", std::nullopt, false, true, {"populateOverlayModel", "syncSonatraErrorOverlay"}},
        {"all three", "Done", true, true,
         {"populateOverlayModel", "syncVoiceCaptureOverlay 3.0", "syncTranscriptionResultOverlay", "syncSonatraErrorOverlay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.set_sonatraAutomationResultSummary(c.summary);
        dashboard.setTranscriptionResultPresentation(c.result ? std::optional(presentation("Hi")) : std::nullopt);
        dashboard.setSonatraErrorPresentation(c.error ? std::optional(mireluneoverlays::SonatraErrorPresentation("Boom")) : std::nullopt);
        harness.ports->clear();
        dashboard.updateOverlayPanels();
        EXPECT_EQ(harness.ports->calls(), c.calls);
    }
}

TEST_F(DashboardOverlayPanelsTest, TheStatusOverlayIsWantedWhileARequestRunsOrItsSummaryShows) {
    const auto recording = keelbase::SonatraExecutionState{keelbase::VoiceCaptureStage::recording(base::UUID::random(), {}), {}, {}, {}, {}, {}, {}, {}};
    struct Case {
        bool testRecording;
        bool running;
        std::optional<std::string> summary;
        bool wanted;
    };
    const Case cases[] = {
        {false, false, std::nullopt, false}, {false, false, "Done", true}, {false, true, std::nullopt, true},
        {true, true, "Done", false},         {true, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        dashboard.set_isTestRecording(c.testRecording);
        dashboard.set_sonatraExecutionState(c.running ? recording : keelbase::SonatraExecutionState::idle());
        dashboard.set_sonatraAutomationResultSummary(c.summary);
        EXPECT_EQ(dashboard.shouldShowSonatraStatusOverlay(), c.wanted) << c.testRecording << c.running << c.summary.has_value();
    }
}

TEST_F(DashboardOverlayPanelsTest, AnAnimatedSiriHideDropsOnlyTheBubbles) {
    struct Case {
        const char* name;
        std::string style;
        bool animated;
        bool captureStays;
    };
    const Case cases[] = {
        {"animated, siri", "siri", true, true},
        {"animated, an unknown style counts as siri", "sparkle", true, true},
        {"at once, siri", "siri", false, false},
        {"animated, top", "top", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.set_overlayStyle(c.style);
        showCaptureAndBubble();
        const auto captures = dashboard.voiceCaptureOverlayPanels();
        const auto bubbleWindow = dashboard.voiceCaptureSiriTextOverlayPanels().begin()->second.window;
        dashboard.hideVoiceCaptureOverlayPanels(c.animated);
        EXPECT_TRUE(dashboard.voiceCaptureSiriTextOverlayPanels().empty());
        EXPECT_EQ(dashboard.voiceCaptureOverlayInputSource(), std::nullopt);
        EXPECT_EQ(dashboard.voiceCaptureOverlayPanels(), captures) << "kept for reuse";
        EXPECT_EQ(captures.begin()->second.window->isVisible(), c.captureStays);
        harness.scheduler.advance(platform::Duration(0.3));
        harness.settle();
        EXPECT_FALSE(bubbleWindow->isVisible());
    }
}

TEST_F(DashboardOverlayPanelsTest, DismissingTheResultStartsTheNextOneAfresh) {
    dashboard.setTranscriptionResultPresentation(presentation("Hi", true));
    dashboard.setSelectedOptionIndex(1);
    dashboard.setVoiceCaptureTextInjectionTarget(TextInputInjection::TargetApplication{42, "org.example.Editor"});
    EXPECT_TRUE(dashboard.mirrors()->isSelectMouseRoutingSuppressed());
    harness.ports->clear();
    dashboard.dismissTranscriptionResultOverlay();
    EXPECT_EQ(dashboard.selectedOptionIndex(), 0);
    EXPECT_EQ(dashboard.transcriptionResultPresentation(), std::nullopt);
    EXPECT_FALSE(dashboard.mirrors()->isSelectMouseRoutingSuppressed());
    EXPECT_EQ(dashboard.voiceCaptureTextInjectionTarget(), std::nullopt);
    EXPECT_EQ(harness.ports->calls(), std::vector<std::string>{"syncTranscriptionResultOverlay"});
}

class DashboardOverlayTraceTest : public DashboardOverlayPanelsTest {
protected:
    fs::path path = harness.home.path() / ".local/state/Mirelune/Logs/MireluneOverlayDebug.log";
};

TEST_F(DashboardOverlayPanelsTest, SelectOnTheErrorOpensItsDetailsOnTheFocusedScreensPanel) {
    harness.displays->setFrames({{{0, 0}, {1280, 800}}, {{1280, 0}, {1280, 800}}});
    const auto screens = dashboard.currentScreens();
    ASSERT_EQ(screens.size(), 2u);
    struct Case {
        const char* name;
        std::vector<std::size_t> panelScreens;
        std::size_t opened;  // index into panelScreens
    };
    const Case cases[] = {
        {"the pointer's screen has a panel", {0, 1}, 1},
        {"without one there, the first panel", {0}, 0},
    };
    harness.input->setPointer({2000, 400});  // on the second screen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard::ScreenPanels<mireluneoverlays::SonatraErrorOverlayPanel> panels;
        std::vector<std::shared_ptr<FakeWindowPort>> windows;
        for (std::size_t index : c.panelScreens) {
            windows.push_back(std::make_shared<FakeWindowPort>());
            auto panel = std::make_shared<mireluneoverlays::SonatraErrorOverlayPanel>(nullptr, screens[index], windows.back(),
                                                                                      [](auto&) -> QWidget* { return nullptr; });
            panels.emplace(screens[index].id, dashboard::ScreenPanel<mireluneoverlays::SonatraErrorOverlayPanel>{windows.back(), panel});
        }
        dashboard.set_sonatraErrorPanels(panels);
        dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("The service refused the key"));
        EXPECT_TRUE(dashboard.handleSonatraButtonLockout(keelbase::RemoteCommand::select, pellucor::RemoteButtonPhase::pressed));
        for (std::size_t index = 0; index < c.panelScreens.size(); ++index) {
            const auto& shown = panels.at(screens[c.panelScreens[index]].id);
            const bool opened = index == c.opened;
            EXPECT_EQ(shown.panel->interactionModel().detailsRequestID(), opened ? 1 : 0) << index;
            EXPECT_EQ(windows[index]->orderFrontCount(), opened ? 1 : 0) << index;
        }
        dashboard.set_sonatraErrorPanels({});
    }
}

TEST_F(DashboardOverlayTraceTest, LinesAppendToAFileOnlyTheUserCanRead) {
    EXPECT_EQ(overlayDebugLogPath(), path);
    dashboard.updateOverlayPanels();
    {
        MireluneDashboardModel second(harness.environment());
        second.updateOverlayPanels();
    }
    const std::string text = contents(path);
    const std::string message = " updateOverlayPanels: shouldShowSonatra=false transcriptionResult=false sonatraError=false\n";
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find(message), std::string::npos);
    EXPECT_TRUE(text.ends_with(message));
    EXPECT_NE(text.front(), ' ') << "the line starts with the date";
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    int built = 0;
    OverlayDebugLog([&] { return "once " + std::to_string(++built); });
    EXPECT_EQ(built, 1);
}

TEST_F(DashboardOverlayTraceTest, TheFileRotatesPastAMebibyteAndFailuresAreSwallowed) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << std::string(overlayDebugLogRotationSize + 1, 'x');
    std::ofstream(fs::path(path.string() + ".1")) << "older";
    OverlayDebugLog([] { return std::string("fresh"); });
    EXPECT_TRUE(contents(path).ends_with(" fresh\n"));
    EXPECT_LT(fs::file_size(path), 200u);
    EXPECT_EQ(fs::file_size(path.string() + ".1"), overlayDebugLogRotationSize + 1);

    // A symbolic link in the file's place is not followed.
    fs::remove(path);
    const fs::path elsewhere = harness.home.path() / "elsewhere";
    std::ofstream(elsewhere) << "";
    fs::create_symlink(elsewhere, path);
    OverlayDebugLog([] { return std::string("through the link"); });
    EXPECT_EQ(contents(elsewhere), "");
    EXPECT_TRUE(fs::is_symlink(path));

    // A logs folder that cannot be made: nothing is written, nothing fails.
    fs::remove_all(path.parent_path());
    std::ofstream(path.parent_path()) << "a file";
    OverlayDebugLog([] { return std::string("lost"); });
    dashboard.updateOverlayPanels();
    EXPECT_EQ(contents(path.parent_path()), "a file");
}

TEST_F(DashboardOverlayTraceTest, DictatedTextNeverReachesTheTrace) {
    EXPECT_EQ(overlayTraceDescription(std::optional<std::string>("secret words")), "[12 characters]");
    EXPECT_EQ(overlayTraceDescription(std::optional<std::string>()), "nil");
    EXPECT_EQ(overlayTraceDescription(std::optional(presentation("secret words", true))),
              "TranscriptionResultPresentation(mode: rewrite, choices: 2, isSelection: false)");
    EXPECT_EQ(overlayTraceDescription(std::optional<TranscriptionResultPresentation>()), "nil");
    const auto shown = std::optional(presentation("secret words"));
    OverlayDebugLog([&] {
        return "syncTranscriptionResultOverlay: presentation=" + overlayTraceDescription(shown) +
               " overlayModel.transcription=" + overlayTraceDescription(std::optional(shown->text));
    });
    const std::string text = contents(path);
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("words"), std::string::npos) << text;
}

// Screens as the overlays pick them, over an injected desktop: three 1920 × 1080 screens side
// by side, and a fourth above the first.
class OverlayScreenTargetingTest : public ::testing::Test {
protected:
    OverlayScreenTargetingTest() {
        for (int index = 0; index < 3; ++index) {
            Screen screen;
            screen.id = std::uint64_t(index + 1);
            screen.frame = screen.visibleFrame = {{1920.0 * index, 0}, {1920, 1080}};
            screens.push_back(screen);
        }
        Screen above;
        above.id = 4;
        above.frame = above.visibleFrame = {{0, 1080}, {1920, 1080}};
        screens.push_back(above);
        sources.screens = [this] { return screens; };
        sources.mainScreen = [this]() -> std::optional<Screen> {
            if (screens.empty()) return std::nullopt;
            return screens.front();
        };
        sources.keyWindowScreen = [this] { return keyWindow; };
        sources.mouseLocation = [this] { return mouse; };
        sources.windowList = [this] { return windows; };
        sources.ownProcessIdentifier = 100;
    }
    std::optional<std::uint64_t> focused() {
        const auto screen = OverlayScreenTargeting::focusedScreen(sources);
        return screen ? std::optional(screen->id) : std::nullopt;
    }
    // A window of `pid` whose centre is on screen `index` (0-based, top-left bounds).
    static platform::OnScreenWindow windowOn(int index, std::int64_t pid = 200) {
        return {0, 1.0, pid, Rect{{1920.0 * index + 100, 100}, {800, 600}}};
    }

    std::vector<Screen> screens;
    std::optional<Screen> keyWindow;
    std::optional<platform::Point> mouse = platform::Point{100, 100};
    std::optional<std::vector<platform::OnScreenWindow>> windows;
    OverlayScreenSources sources;
};

TEST_F(OverlayScreenTargetingTest, AllScreensInOrderOrTheFocusedOneAndNothingWithoutScreens) {
    const auto ids = [&](bool all) {
        std::vector<std::uint64_t> found;
        for (const auto& screen : OverlayScreenTargeting::overlayTargetScreens(all, sources)) found.push_back(screen.id);
        return found;
    };
    EXPECT_EQ(ids(true), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    mouse = platform::Point{4000, 500};
    EXPECT_EQ(ids(false), std::vector<std::uint64_t>{3});
    screens.clear();
    EXPECT_TRUE(ids(true).empty());
    EXPECT_TRUE(ids(false).empty());
}

TEST_F(OverlayScreenTargetingTest, TheKeyWindowThenAnotherApplicationsWindowThenTheMouse) {
    keyWindow = screens[1];
    windows = std::vector{windowOn(2)};
    EXPECT_EQ(focused(), 2u) << "our key window wins over the mouse on the first";
    keyWindow.reset();
    EXPECT_EQ(focused(), 3u) << "another application's window wins wherever the mouse is";

    using W = platform::OnScreenWindow;
    struct Case {
        const char* name;
        W window;
    };
    const Case skipped[] = {
        {"40 wide", {0, 1.0, 200, Rect{{2020, 100}, {40, 600}}}},
        {"40 high", {0, 1.0, 200, Rect{{2020, 100}, {800, 40}}}},
        {"alpha 0.01", {0, 0.01, 200, Rect{{2020, 100}, {800, 600}}}},
        {"layer 3", {3, 1.0, 200, Rect{{2020, 100}, {800, 600}}}},
        {"our own", windowOn(1, 100)},
        {"no pid", {0, 1.0, std::nullopt, Rect{{2020, 100}, {800, 600}}}},
        {"no layer", {std::nullopt, 1.0, 200, Rect{{2020, 100}, {800, 600}}}},
        {"no bounds", {0, 1.0, 200, std::nullopt}},
        {"a centre on no screen", {0, 1.0, 200, Rect{{9000, 100}, {800, 600}}}},
    };
    for (const Case& c : skipped) {
        windows = std::vector{c.window, windowOn(2)};
        EXPECT_EQ(focused(), 3u) << c.name << " is passed over";
        windows = std::vector{c.window};
        EXPECT_EQ(focused(), 1u) << c.name << " alone leaves the mouse's screen";
    }
    windows.reset();
    mouse.reset();
    EXPECT_EQ(focused(), 1u) << "the main screen";
}

TEST_F(OverlayScreenTargetingTest, EdgesBelongToTheScreenRightOfOrBelowThem) {
    mouse = platform::Point{1920, 500};
    EXPECT_EQ(focused(), 2u);
    mouse = platform::Point{500, 1080};
    EXPECT_EQ(focused(), 1u);
    mouse = platform::Point{500, 1080.5};
    EXPECT_EQ(focused(), 4u);
    // A window centred in the upper screen, in top-left bounds above the primary.
    windows = std::vector<platform::OnScreenWindow>{{0, 1.0, 200, Rect{{100, -1000}, {800, 600}}}};
    EXPECT_EQ(focused(), 4u);
}

}  // namespace
}  // namespace mirelunefeature

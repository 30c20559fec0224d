/*
 * Checks the values the view model derives from the overlay model, a presentation and a screen:
 * text, sizes, bar heights, orb bands and status marks. Most tests build a subject with make() and
 * read it straight away; the others feed it further presentations, because the smoothed level and
 * the capsule's maximum width carry over from one to the next. For those two the order and number
 * of calls decide the result. No clock is involved: the bars take their time as an argument.
 */
#include <mireluneoverlays/VoiceCaptureOverlayComponent.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayViewModel.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mireluneoverlays;
using Phase = VoiceCaptureOverlayPhase;
using ViewModel = VoiceCaptureOverlayViewModel;

platform::ui::Screen indicatorScreen() { return {{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}, 32, 656, 656, 2}; }

// Leaves the remaining optional texts empty, so a case differs only in phase, level and live text.
VoiceCaptureOverlayPresentation phase(Phase p, float level = 0, std::optional<std::string> live = std::nullopt) {
    return {p, level, std::nullopt, std::move(live), std::nullopt, true};
}

class VoiceCaptureOverlayViewModelTest : public ::testing::Test {
protected:
    // Gives a new view model with its own smoothing and width state on the shared model. Set the
    // style before calling it; a subject that already exists learns of a later change through
    // modelChanged().
    ViewModel make(VoiceCaptureOverlayPresentation presentation) { return ViewModel(model, std::move(presentation), indicatorScreen()); }

    platform::ui::testing::FakeTextMeasurer measurer{7};
    VoiceCaptureOverlayModel model;
};

TEST_F(VoiceCaptureOverlayViewModelTest, PreparesTheLiveText) {
    // 1500 characters, of which at most the last 1200 may stay. The x part is exactly the 300 that
    // must go, so a single x left over means the cut kept too much.
    const std::string long1500 = std::string(300, 'x') + std::string(1200, 'y');
    struct Case {
        const char* name;
        std::string style;
        std::optional<std::string> text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"absent", "top", std::nullopt, std::nullopt},
        {"white space only", "top", " \n\t ", std::nullopt},
        {"trimmed", "top", "  hello there \n", "hello there"},
        {"trimmed on the island", "dynamicIsland", " hi ", "hi"},
    };
    for (const Case& c : cases) {
        model.set_overlayStyle(c.style);
        EXPECT_EQ(make(phase(Phase::listening, 0, c.text)).liveTranscriptionText(), c.expected) << c.name;
    }
    for (const std::string style : {"top", "dynamicIsland"}) {
        model.set_overlayStyle(style);
        const auto cut = make(phase(Phase::listening, 0, long1500)).liveTranscriptionText();
        ASSERT_TRUE(cut) << style;
        EXPECT_TRUE(cut->starts_with("…")) << style;
        EXPECT_EQ(cut->find('x'), std::string::npos) << style;
        // The ellipsis may appear only once, even when a text is shortened both for its length and
        // for the room it has.
        EXPECT_EQ(cut->find("……"), std::string::npos) << style;
    }
}

// The limit counts characters as a reader sees them, not bytes or code points. Cutting by bytes
// could split a sequence, and cutting by code points could leave a lone accent at the start.
TEST(VoiceCaptureOverlayLiveTextCutTest, KeepsExactlyTheLastCharactersOfAnyLongText) {
    platform::ui::testing::FakeTextMeasurer narrow{0.001};  // every kept character fits
    const std::string accented = "e\u0301";                 // one character of two code points
    const std::string wide = "\U0001F469\u200D\U0001F4BB"; // one character of eleven bytes
    for (const std::string& unit : {accented, wide}) {
        std::string text(50000, 'x');
        // 1300 units after 50000 plain characters: the cut must drop all the plain ones and the
        // first 100 units, and keep 1200 whole ones behind the ellipsis.
        for (int i = 0; i < 1300; ++i) text += unit;
        const auto shown = VoiceCaptureOverlayLayout::truncatedLiveText(text, 13, false, 200, 1512);
        ASSERT_TRUE(shown);
        std::string expected = "…";
        for (int i = 0; i < 1200; ++i) expected += unit;
        EXPECT_EQ(*shown, expected);
    }
    // Exactly at the limit nothing is cut, so no ellipsis is added.
    EXPECT_EQ(VoiceCaptureOverlayLayout::truncatedLiveText(std::string(1200, 'y'), 13, false, 200, 1512), std::string(1200, 'y'));
}

TEST_F(VoiceCaptureOverlayViewModelTest, ContentSizeByStyleAndPhaseIsTheAdaptersRule) {
    struct Case {
        std::string style;
        Phase phase;
    };
    for (const Case& c : {Case{"siri", Phase::armed}, Case{"siri", Phase::listening}, Case{"Fancy", Phase::idle},
                          Case{"dynamicIsland", Phase::listening}, Case{"top", Phase::armed}, Case{"bottom", Phase::processing}}) {
        model.set_overlayStyle(c.style);
        const auto presentation = phase(c.phase);
        EXPECT_EQ(make(presentation).contentSize(), VoiceCaptureOverlayAdapterView::contentSize(model, presentation, indicatorScreen()))
            << c.style;
    }
    // The loop only proves that the two computations agree, and would still pass if both changed
    // together. These literal sizes pin the result, here for an unknown style.
    model.set_overlayStyle("Fancy");
    EXPECT_EQ(make(phase(Phase::listening)).contentSize(), (platform::Size{193, 193}));
    EXPECT_EQ(make(phase(Phase::armed)).contentSize(), (platform::Size{172, 48}));
}

// Each changed level moves the peak half of the way to its target: 0 to 0.5 for a target of 1,
// then 0.25 for a target of 0.
TEST_F(VoiceCaptureOverlayViewModelTest, SmoothsTheLevelHalfwayPerChange) {
    ViewModel subject = make(phase(Phase::listening, 0.05f));
    subject.appear();
    EXPECT_DOUBLE_EQ(subject.smoothedPeak(), 0.5);  // 0.05 is full scale
    subject.setPresentation(phase(Phase::listening, 0.05f));
    EXPECT_DOUBLE_EQ(subject.smoothedPeak(), 0.5);  // an unchanged level moves nothing
    subject.setPresentation(phase(Phase::listening, 0.002f));
    EXPECT_DOUBLE_EQ(subject.smoothedPeak(), 0.25);  // below 0.003 is silence
    subject.setPresentation(phase(Phase::listening, 0.013f));
    // The level 0.013 has a target of 0.22, so the peak becomes 0.25 / 2 + 0.22 / 2 = 0.235. The
    // tolerance allows for the level being a float.
    EXPECT_NEAR(subject.smoothedPeak(), 0.125 + 0.5 * 0.22, 1e-6);
}

TEST_F(VoiceCaptureOverlayViewModelTest, PeakBarsAtAFixedTime) {
    const double t = 10;
    for (const std::string style : {"top", "dynamicIsland"}) {
        model.set_overlayStyle(style);
        const bool island = style == "dynamicIsland";
        const double maximum = island ? 13 : 18, minimum = island ? 2.5 : 3, wobble = island ? 0.8 : 1.2;
        ViewModel silent = make(phase(Phase::listening, 0));
        silent.appear();
        ViewModel loud = make(phase(Phase::listening, 1));
        // Both levels are full scale but differ, since a repeated level would not move the peak.
        // Six halvings leave 1/64 of the distance, so the peak ends near 0.984, above the 0.98
        // checked below.
        for (int i = 0; i < 6; ++i) loud.setPresentation(phase(Phase::listening, i % 2 ? 1.0f : 0.9f));  // towards 1
        const auto quiet = silent.peakBars(t), full = loud.peakBars(t);
        ASSERT_EQ(quiet.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            // Speed and offset both depend on the index, so the bars do not sway in step.
            const double sway = std::sin(t * (1.5 * double(i) + 12) + double(i)) * wobble;
            // A silent bar sways by 0.3 of the wobble on top of the minimum and is floored there:
            // a capsule bar stays between 3 and 3.36.
            EXPECT_DOUBLE_EQ(quiet[i].height, std::max(minimum, minimum + 0.3 * sway)) << style << i;
            const double s = loud.smoothedPeak();
            // A loud bar sways around its share of the maximum instead, and the sway grows with
            // the peak, from 0.3 of the wobble towards all of it.
            EXPECT_DOUBLE_EQ(full[i].height, std::max(minimum, maximum * s * ViewModel::barEnvelope[i] + (0.7 * s + 0.3) * sway)) << style << i;
            EXPECT_EQ(quiet[i].width, island ? 2 : 2.5);
            EXPECT_DOUBLE_EQ(quiet[i].opacity, island ? 0.75 : 0.35);
        }
        EXPECT_GT(loud.smoothedPeak(), 0.98);
    }
}

// While live text shows, the widest size so far acts as a floor, so the capsule does not shrink as
// words are replaced. Losing the text drops the floor to the current width; a style change clears
// it to 0.
TEST_F(VoiceCaptureOverlayViewModelTest, TheCapsuleWidthGrowsWhileLiveTextShowsAndResetsOnAStyleChange) {
    model.set_overlayStyle("top");
    ViewModel subject = make(phase(Phase::listening, 0, "a fairly long sentence of live words"));
    subject.appear();
    const double wide = subject.standardSurfaceSize().width;
    EXPECT_EQ(subject.standardSurfaceMaximumWidth(), wide);
    subject.setPresentation(phase(Phase::listening, 0, "short"));
    EXPECT_EQ(subject.standardSurfaceSize().width, wide);  // never narrower while live text shows
    subject.setPresentation(phase(Phase::listening, 0, std::nullopt));
    EXPECT_LT(subject.standardSurfaceSize().width, wide);  // follows its content again
    EXPECT_EQ(subject.standardSurfaceMaximumWidth(), subject.standardSurfaceSize().width);

    subject.setPresentation(phase(Phase::listening, 0, "a fairly long sentence of live words"));
    EXPECT_GT(subject.standardSurfaceMaximumWidth(), 0);
    model.set_overlayStyle("dynamicIsland");
    subject.modelChanged();
    EXPECT_EQ(subject.standardSurfaceMaximumWidth(), 0);
    // The style change resets the width but not the record that text has arrived. White space
    // alone does not count as text.
    EXPECT_TRUE(subject.hasReceivedTranscriptionText());
    EXPECT_FALSE(make(phase(Phase::listening, 0, "  ")).hasReceivedTranscriptionText());
}

TEST_F(VoiceCaptureOverlayViewModelTest, SiriBandsFollowTheLevelOnlyWhileListening) {
    model.set_overlayStyle("siri");
    ViewModel silent = make(phase(Phase::listening, 0));
    EXPECT_EQ(silent.siriAudioBands(), (platform::ui::AudioBands{0.02f, 0.01f, 0.015f}));
    ViewModel full = make(phase(Phase::listening, 1));
    // Alternating two full-scale levels makes each call count as a change. After 40 halvings the
    // peak is 1 to within the tolerances, so the bands show their upper values.
    for (int i = 0; i < 40; ++i) full.setPresentation(phase(Phase::listening, i % 2 ? 1.0f : 0.99f));
    const auto bands = full.siriAudioBands();
    EXPECT_NEAR(bands.low, 0.88f, 1e-5);
    EXPECT_EQ(bands.mid, 1.0f);  // capped from 1.06
    EXPECT_NEAR(bands.high, 0.735f, 1e-5);
    ViewModel working = make(phase(Phase::transcribing, 1));
    // The level is full here too, yet outside listening the bands stay zero and only the mode
    // tells the orb to move.
    working.appear();
    EXPECT_EQ(working.siriAudioBands(), platform::ui::AudioBands{});
    EXPECT_EQ(working.siriOrbMode(), platform::ui::OrbMode::working);
}

TEST_F(VoiceCaptureOverlayViewModelTest, WaveformSlotRightEarAndSiriLookByPhase) {
    using Slot = ViewModel::WaveformSlot;
    using Dot = ViewModel::StatusDot;
    using Mode = platform::ui::OrbMode;
    // One row per phase. Idle is the only one with neither slot content nor a dot, and armed the
    // only one that shows the pill.
    struct Case {
        Phase phase;
        Slot slot;
        Dot ear;
        Mode mode;
        bool pill;
    };
    const Case cases[] = {
        {Phase::idle, Slot::empty, Dot::none, Mode::idle, false},
        {Phase::armed, Slot::microphone, Dot::orange, Mode::idle, true},
        {Phase::listening, Slot::peakBars, Dot::green, Mode::listening, false},
        {Phase::transcribing, Slot::spinner, Dot::green, Mode::working, false},
        {Phase::processing, Slot::spinner, Dot::green, Mode::working, false},
    };
    for (const Case& c : cases) {
        const ViewModel subject = make(phase(c.phase));
        EXPECT_EQ(subject.waveformSlot(), c.slot);
        EXPECT_EQ(subject.rightEar(), c.ear);
        EXPECT_EQ(subject.siriOrbMode(), c.mode);
        EXPECT_EQ(subject.showsSiriPill(), c.pill);
    }
    VoiceCaptureOverlayStrings strings = VoiceCaptureOverlayStrings::empty();
    strings.holdMicStatus = "Hold the mic";
    model.set_strings(strings);
    EXPECT_EQ(make(phase(Phase::armed)).siriPillText(), "Hold the mic");
    model.set_overlayStyle("dynamicIsland");
    // The island's slot keeps its size in idle, when the table above has it empty.
    EXPECT_EQ(make(phase(Phase::idle)).waveformSlotSize(), (platform::Size{26, 20}));
    model.set_microphoneName(std::string("USB"));
    auto armed = phase(Phase::armed);
    armed.statusText = "Hold";
    EXPECT_EQ(make(armed).standardStatusText(), std::nullopt);  // a microphone name hides the status
}

}  // namespace

/*
 * Checks the values behind the overlays without showing a window: choices of a result, error
 * texts, strings, style names, component sizes and the equality of presentations. Most tests run a
 * table of inputs through one constructor or parser. The size tests supply the screen, the notch
 * and, where text counts, a measurer of constant character width, so the expected numbers can be
 * worked out by hand.
 */
#include <mireluneoverlays/OverlayStrings.h>
#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayComponent.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mireluneoverlays;
using keelbase::RewriteChoice;
using Mode = TranscriptionResultPresentation::Mode;
using Options = std::optional<std::vector<std::string>>;

// Given choices are taken as they are. Without them each option becomes a choice that spans the
// whole source, so its numbers are 0 and the length of the source, or 0 and 0 when there is no
// source.
TEST(TranscriptionResultPresentationTest, ChoicesComeFromTheGivenChoicesOrFromTheOptions) {
    // 11 user-perceived characters, the è written as e and a combining grave accent.
    const std::string source = "Cre\xCC\x80me brul\xC3\xA9";
    struct Case {
        const char* name;
        std::optional<std::vector<RewriteChoice>> choices;
        std::optional<std::string> source;
        Options options;
        std::optional<std::vector<RewriteChoice>> expected;
    };
    // The numbers 1 and 2 can't result from options, which start at 0, so a choice built from the
    // wrong input would show.
    const std::vector<RewriteChoice> given{{"given", 1, 2}};
    // The length counts what a reader sees as characters: this source has 14 bytes and 12 code
    // points but 11 characters, and 11 is expected. An empty list of options gives an empty list
    // of choices, while absent options give no list at all.
    const Case cases[] = {
        {"given choices win over options", given, source, Options{{"a", "b"}}, given},
        {"two options over an 11-character source", std::nullopt, source, Options{{"a", "b"}}, std::vector<RewriteChoice>{{"a", 0, 11}, {"b", 0, 11}}},
        {"two options without a source", std::nullopt, std::nullopt, Options{{"a", "b"}}, std::vector<RewriteChoice>{{"a", 0, 0}, {"b", 0, 0}}},
        {"an empty list of options", std::nullopt, source, Options{std::vector<std::string>{}}, std::vector<RewriteChoice>{}},
        {"no options", std::nullopt, source, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const TranscriptionResultPresentation result("text", c.choices, c.source, c.options, Mode::rewrite, false);
        EXPECT_EQ(result.choices, c.expected) << c.name;
        // options() must keep the difference between an empty list and none.
        EXPECT_EQ(result.options().has_value(), c.expected.has_value()) << c.name;
    }
    const TranscriptionResultPresentation both("text", given, source, Options{{"a"}}, Mode::translation, true);
    // options() is read back from the choices, so the option a that lost to the given choice does
    // not reappear. Having choices does not make a result a rewrite either; this one was built as
    // a translation.
    EXPECT_EQ(both.options(), (std::vector<std::string>{"given"}));
    EXPECT_FALSE(both.isRewrite());
}

TEST(TranscriptionResultPresentationTest, ModesParseByExactRawValue) {
    EXPECT_EQ(base::fromRawValue<Mode>("rewrite"), Mode::rewrite);
    EXPECT_EQ(base::fromRawValue<Mode>("transcription"), Mode::transcription);
    EXPECT_FALSE(base::fromRawValue<Mode>("Rewrite"));
}

TEST(SonatraErrorPresentationTest, MessageDropsAsidesAndFoldsWhiteSpace) {
    struct Case {
        const char* raw;
        const char* message;
    };
    // Only innermost parentheses go, and in one pass: dropping (inner) leaves (outer text)
    // standing. Runs of white space become one space, also the gap left by a dropped aside, and
    // the ends are trimmed. A single line break is no run and stays, as the last row shows.
    const Case cases[] = {
        {"Request failed (status 429) (try again later)", "Request failed"},
        {"Request failed (outer (inner) text) end", "Request failed (outer text) end"},
        {"(only an aside)", ""},
        {"First line\n\n    second line", "First line second line"},
        {"one\ntwo", "one\ntwo"},
    };
    for (const Case& c : cases) EXPECT_EQ(SonatraErrorPresentation(c.raw).message(), c.message) << c.raw;
}

TEST(OverlayStringsTest, TheEnglishBundlesUseTheEllipsisCharacter) {
    // Despite its name, empty() carries the English texts; of those checked here only
    // confirmAutomationBody is blank.
    const auto& strings = VoiceCaptureOverlayStrings::empty();
    EXPECT_EQ(strings.cancelBackButtonHint, "Cancel");
    EXPECT_EQ(strings.confirmAutomationBody, "");
    // The expected text ends in one ellipsis character; three dots would not be equal.
    EXPECT_EQ(strings.initializingModelsStatus, "Initializing models\u2026");
    EXPECT_EQ(strings.transcribingStatus, "Transcribing\u2026");
    EXPECT_EQ(SonatraErrorOverlayStrings::empty().closeButtonTitle, "Close");
    EXPECT_EQ(TranscriptionResultOverlayStrings::empty().title, "Transcription");
}

TEST(VoiceOverlayVisualStyleTest, ParsesOnlyTheFourExactValues) {
    // The comparison covers the order of the cases as well as their number.
    EXPECT_EQ(base::allCases<VoiceOverlayVisualStyle>(),
              (std::vector{VoiceOverlayVisualStyle::siri, VoiceOverlayVisualStyle::dynamicIsland, VoiceOverlayVisualStyle::top,
                           VoiceOverlayVisualStyle::bottom}));
    for (const char* text : {"siri", "dynamicIsland", "top", "bottom"})
        EXPECT_TRUE(base::fromRawValue<VoiceOverlayVisualStyle>(text)) << text;
    // Near misses in case, spacing and length, and the empty text, are all refused by the parser.
    // resolvedVoiceOverlayStyle turns each of them into siri, so its callers get a style even for
    // an unknown text.
    for (const char* text : {"Siri", "TOP", " bottom", "top ", "dynamic", ""}) {
        EXPECT_FALSE(base::fromRawValue<VoiceOverlayVisualStyle>(text)) << text;
        EXPECT_EQ(resolvedVoiceOverlayStyle(text), VoiceOverlayVisualStyle::siri) << text;
    }
    EXPECT_EQ(base::fromRawValue<VoiceCaptureOverlayComponentID>("capsule"), VoiceCaptureOverlayComponentID::capsule);
    EXPECT_FALSE(base::fromRawValue<CapsuleVerticalPosition>("Top"));
}

TEST(VoiceCaptureOverlayComponentTest, ComponentsAnswerTheirGeometry) {
    // The visible frame is 32 lower than the full one, the same as the notch height used below.
    const platform::ui::Screen screen{{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}};
    struct Case {
        std::shared_ptr<VoiceCaptureOverlayComponent> component;
        platform::Size notch;
        VoiceCaptureOverlayComponentID identifier;
        bool snaps;
        platform::Size initial;
    };
    // The island takes the notch's height and adds 120 to its width: 185 + 120 = 305 and 150 + 120
    // = 270. The capsule has the same size at the top and at the bottom.
    const Case cases[] = {
        {std::make_shared<SiriOverlayComponent>(), {185, 32}, VoiceCaptureOverlayComponentID::siri, false, {193, 193}},
        {std::make_shared<DynamicIslandOverlayComponent>(), {185, 32}, VoiceCaptureOverlayComponentID::dynamicIsland, true, {305, 32}},
        {std::make_shared<DynamicIslandOverlayComponent>(), {150, 32}, VoiceCaptureOverlayComponentID::dynamicIsland, true, {270, 32}},
        {std::make_shared<CapsuleOverlayComponent>(CapsuleVerticalPosition::top), {185, 32}, VoiceCaptureOverlayComponentID::capsule, true, {188, 68}},
        {std::make_shared<CapsuleOverlayComponent>(CapsuleVerticalPosition::bottom), {185, 32}, VoiceCaptureOverlayComponentID::capsule, true, {188, 68}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.component->identifier(), c.identifier);
        EXPECT_EQ(c.component->snapsToScreenEdge(), c.snaps);
        EXPECT_EQ(c.component->initialContentSize(screen, c.notch), c.initial);
    }
}

TEST(VoiceCaptureOverlayComponentTest, AViewWithoutAModelSizesOverADefaultOne) {
    // Each character counts as 7 wide.
    platform::ui::testing::FakeTextMeasurer measurer(7);
    const platform::ui::Screen screen{{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}};
    VoiceCaptureOverlayContext context{{VoiceCaptureOverlayPhase::listening}, screen, {185, 32}, 20, "Mic", "ambient"};
    const auto component = std::make_shared<DynamicIslandOverlayComponent>();
    const auto view = component->makeView(context);
    auto* adapter = dynamic_cast<VoiceCaptureOverlayAdapterView*>(view.get());
    // Stops the test on a wrong view type, since the next line reads through the pointer.
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(adapter->model, nullptr);
    // The default model is siri: the orb square whatever the component.
    EXPECT_EQ(view->contentSize(context), (platform::Size{193, 193}));
    // The width is the text plus 52 but does not drop below 172: 63 + 52 = 115 gives 172, while
    // 140 + 52 = 192 exceeds it. The same view answers for each changed context, so its size
    // follows the context it is passed.
    context.presentation.phase = VoiceCaptureOverlayPhase::armed;
    context.presentation.statusText = "Listening";  // 9 × 7 = 63 wide
    EXPECT_EQ(view->contentSize(context), (platform::Size{172, 48}));
    context.presentation.statusText = std::string(20, 'w');  // 140 + 52
    EXPECT_EQ(view->contentSize(context), (platform::Size{192, 48}));

    // With a model given, its overlayStyle picks the geometry: 150 + 120 = 270 wide.
    VoiceCaptureOverlayModel island;
    island.set_overlayStyle("dynamicIsland");
    // A display without a notch: the 150 × 32 fallback gives the bare island.
    EXPECT_EQ(VoiceCaptureOverlayAdapterView::contentSize(island, {VoiceCaptureOverlayPhase::listening}, screen), (platform::Size{270, 32}));
}

// Each copy changes a single field, so an equality that forgot isOrbVisible, statusText or
// peakLevel would fail on its own line.
TEST(VoiceCaptureOverlayPresentationTest, EqualityComparesEveryFieldAndNaNIsNeverEqual) {
    const VoiceCaptureOverlayPresentation base{VoiceCaptureOverlayPhase::listening, 0.5f, std::nullopt, "text", "Prompt", true};
    auto orb = base;
    orb.isOrbVisible = false;
    auto status = base;
    status.statusText = "";
    auto nan = base;
    nan.peakLevel = NAN;
    EXPECT_EQ(base, base);
    EXPECT_NE(base, orb);
    EXPECT_NE(base, status);
    // NaN differs from itself, so a presentation that holds it does too, even when an object is
    // compared with itself. Code that skips work for an equal presentation would never skip for
    // this one.
    EXPECT_NE(nan, nan);
}

}  // namespace

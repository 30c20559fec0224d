/*
 * Checks the remote's geometry, lights, touch positions and status tag as plain values, without
 * creating a widget. Layout is compared with numbers written out by hand, first inside the shell
 * and then for the shell within the view, with and without the tag. A table with a row for each
 * command ties it to its light and, where there is one, its press highlight, and checks that the
 * other lights and highlights stay off.
 */
#include <padquill/SiriRemoteView.h>

#include <platform/ui/Paint.h>
#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

namespace {

using namespace padquill;
using keelbase::RemoteCommand;

TEST(SiriRemoteLayoutTest, ElementsInShellCoordinates) {
    struct Case {
        RemoteElement element;
        QRectF rect;
    };
    // With the shell 102 wide, the power button starts at 102 - 10 - 15 = 77 and the clickpad at
    // (102 - 90) / 2 = 6. The light, 2.5 high, is centred in the 15-high top row: 14 + 6.25 =
    // 20.25.
    const Case cases[] = {
        {RemoteElement::settingsButton, {10, 14, 15, 15}},  {RemoteElement::indicatorLight, {47, 20.25, 8, 2.5}},
        {RemoteElement::powerButton, {77, 14, 15, 15}},     {RemoteElement::clickpad, {6, 38, 90, 90}},
        {RemoteElement::backButton, {10, 142, 36, 36}},     {RemoteElement::playPauseButton, {10, 188, 36, 36}},
        {RemoteElement::muteButton, {10, 234, 36, 36}},     {RemoteElement::homeButton, {56, 142, 36, 36}},
        {RemoteElement::volumeRocker, {56, 188, 36, 82}},   {RemoteElement::microphoneButton, {102, 64, 2, 38}},
    };
    for (const Case& c : cases) EXPECT_EQ(SiriRemoteView::elementRect(c.element), c.rect) << int(c.element);
}

TEST(SiriRemoteLayoutTest, RemoteCentredInItsFrameWithAndWithoutTheTag) {
    platform::ui::testing::FakeTextMeasurer measurer(6, 1.2);
    SiriRemoteView view;
    // 105 wide (the shell and the microphone button) in 150, the shell 1.5 in: 24 from the left.
    EXPECT_EQ(view.shellOrigin(), QPointF(24, 18));
    // The space below the shell equals the 18 above it, so the shell is centred when there is no
    // tag.
    EXPECT_EQ(view.shellOrigin().y() + SiriRemoteView::shellHeight + 18, SiriRemoteView::height);
    EXPECT_FALSE(view.statusTagFrame());

    view.showStatusTag = true;
    view.isConnected = true;
    const QRectF tag = *view.statusTagFrame();
    // "CONNECTED": 9 characters of 6, padded 10 either side; a 12-point line padded 4 above and below.
    EXPECT_EQ(tag.size(), QSizeF(9 * 6 + 20, 12 + 8));
    EXPECT_EQ(tag.center().x(), 75);
    EXPECT_EQ(view.shellOrigin().y(), tag.bottom() + 12);
    // The margin above the tag equals the one below the shell, which shows that the two are
    // centred together and not one by one.
    EXPECT_DOUBLE_EQ(tag.top(), SiriRemoteView::height - (view.shellOrigin().y() + SiriRemoteView::shellHeight));
}

TEST(SiriRemoteLightsTest, EveryCommandLightsItsPart) {
    struct Case {
        RemoteCommand command;
        RemoteLight light;
        // Empty for the direction dots and the microphone strip, which light up but have no press
        // highlight.
        std::optional<PressHighlight> highlight;
    };
    const Case cases[] = {
        {RemoteCommand::up, RemoteLight::upDot, std::nullopt},
        {RemoteCommand::down, RemoteLight::downDot, std::nullopt},
        {RemoteCommand::left, RemoteLight::leftDot, std::nullopt},
        {RemoteCommand::right, RemoteLight::rightDot, std::nullopt},
        {RemoteCommand::select, RemoteLight::clickpadCentre, PressHighlight::clickpadCentre},
        {RemoteCommand::back, RemoteLight::backButton, PressHighlight::backButton},
        {RemoteCommand::home, RemoteLight::homeButton, PressHighlight::homeButton},
        {RemoteCommand::playPause, RemoteLight::playPauseButton, PressHighlight::playPauseButton},
        {RemoteCommand::volumeUp, RemoteLight::volumeUpperHalf, PressHighlight::volumeRocker},
        {RemoteCommand::volumeDown, RemoteLight::volumeLowerHalf, PressHighlight::volumeRocker},
        {RemoteCommand::microphoneHold, RemoteLight::microphoneStrip, std::nullopt},
        {RemoteCommand::mute, RemoteLight::muteButton, PressHighlight::muteButton},
        {RemoteCommand::power, RemoteLight::powerButton, PressHighlight::powerButton},
    };
    // A command added to the enumeration without a row in the table fails here.
    ASSERT_EQ(std::size(cases), base::allCases<RemoteCommand>().size());
    constexpr PressHighlight highlights[] = {PressHighlight::clickpadCentre, PressHighlight::backButton, PressHighlight::playPauseButton,
                                             PressHighlight::muteButton,     PressHighlight::homeButton, PressHighlight::volumeRocker,
                                             PressHighlight::powerButton};
    for (const Case& c : cases) {
        const SiriRemoteView view{true, {c.command}, {}, false, false};
        EXPECT_EQ(SiriRemoteView::light(c.command), c.light) << base::rawValue(c.command);
        // Goes through the lights by number, which relies on microphoneStrip being the last
        // enumerator; a light placed after it would go unchecked.
        for (int light = 0; light <= int(RemoteLight::microphoneStrip); ++light)
            EXPECT_EQ(view.isLit(RemoteLight(light)), RemoteLight(light) == c.light) << base::rawValue(c.command) << " light " << light;
        // An empty optional never equals a value, so a row without a highlight expects all of them
        // to be off.
        for (PressHighlight highlight : highlights)
            EXPECT_EQ(view.isHighlighted(highlight), c.highlight == highlight) << base::rawValue(c.command) << " highlight " << int(highlight);
        EXPECT_EQ(view.showsListeningGlow(), c.command == RemoteCommand::microphoneHold);
    }
    EXPECT_EQ(SiriRemoteView::glowColor(PressHighlight::powerButton), platform::ui::Paint::red());
    EXPECT_NE(SiriRemoteView::glowColor(PressHighlight::backButton), platform::ui::Paint::red());

    // Two commands at once light their halves independently and share the one highlight.
    const SiriRemoteView both{true, {RemoteCommand::volumeUp, RemoteCommand::volumeDown}, {}, false, false};
    EXPECT_TRUE(both.isLit(RemoteLight::volumeUpperHalf));
    EXPECT_TRUE(both.isLit(RemoteLight::volumeLowerHalf));
    EXPECT_TRUE(both.isHighlighted(PressHighlight::volumeRocker));
}

TEST(SiriRemoteTouchTest, DotCentresFollowTheSurfaceUnclamped) {
    struct Case {
        float x, y;
        QPointF centre;
    };
    // The two opposite corners pin down the flipped vertical axis, which the centre alone could
    // not show. The last row lies beyond the surface's right edge and must stay there.
    const Case cases[] = {{0.5f, 0.5f, {45, 45}}, {0, 0, {0, 90}}, {1, 1, {90, 0}}, {1.2f, 0.5f, {108, 45}}};
    for (const Case& c : cases) {
        const QPointF centre = SiriRemoteView::touchDotCentre({1, c.x, c.y, 0});
        // 1.2f is not exactly 1.2, so its product with 90 is compared within a tolerance.
        EXPECT_NEAR(centre.x(), c.centre.x(), 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(centre.y(), c.centre.y(), 1e-4) << c.x << "," << c.y;
    }
}

TEST(SiriRemoteStatusTest, TagTextAndColoursFollowTheConnection) {
    // A default view is disconnected, so the fainter set of values is checked first.
    SiriRemoteView view;
    EXPECT_EQ(view.statusText(), "NOT CONNECTED");
    EXPECT_EQ(view.shellOpacity(), 0.8);
    const auto dark = platform::ui::ColorScheme::dark;
    // QColor keeps alpha as an integer, so 0.08 comes back slightly rounded. A tolerance of 0.01
    // still tells it apart from the 0.12 of a connected remote.
    EXPECT_NEAR(view.statusFill(dark).alphaF(), 0.08, 0.01);
    EXPECT_NEAR(view.statusOutline(dark).alphaF(), 0.15, 0.01);
    view.isConnected = true;
    EXPECT_EQ(view.statusText(), "CONNECTED");
    EXPECT_EQ(view.statusColor(dark), platform::ui::Paint::green());
    EXPECT_EQ(view.shellOpacity(), 1.0);
    EXPECT_NEAR(view.statusFill(dark).alphaF(), 0.12, 0.01);
    EXPECT_NEAR(view.statusOutline(dark).alphaF(), 0.3, 0.01);
}

}  // namespace

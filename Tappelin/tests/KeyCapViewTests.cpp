#include <tappelin/KeyCapLegend.h>
#include <tappelin/KeyCapView.h>
#include <tappelin/KeyPressOverlays.h>
#include <tappelin/LongPressAlternatesPopup.h>

#include <platform/testing/FixedKeyboardLayout.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QFont>

#include <gtest/gtest.h>

namespace {

using tappelin::KeyCapLegend;
using tappelin::KeyCapView;
using tappelin::KeyItem;
using Rule = KeyCapLegend::Rule;
using Kind = KeyCapLegend::Element::Kind;
using namespace platform::ui::Paint;

const QColor halo = Qt::cyan;

QColor faded(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

KeyCapView capOf(KeyItem key, bool isDark = true) {
    KeyCapView cap{.key = std::move(key)};
    cap.isDarkMode = isDark;
    cap.haloColor = halo;
    cap.calculatedWidth = 42;
    cap.calculatedHeight = 42;
    return cap;
}

TEST(KeyCapViewTest, StyleByState) {
    struct Case {
        const char* name;
        bool dark;
        bool highlighted, lit, fading, modifier;
        KeyCapView::Fill fill;
        KeyCapView::Border border;
        bool shadow;
        QColor legend;
    };
    const QColor grey28_65 = QColor::fromRgbF(0.28f, 0.28f, 0.28f, 0.65f), grey28_40 = QColor::fromRgbF(0.28f, 0.28f, 0.28f, 0.40f);
    const KeyCapView::Fill gradient{faded(halo, 0.22), faded(halo, 0.08)};
    const Case cases[] = {
        {"lit and fading: lit", true, false, true, true, false, {grey28_65, grey28_65}, {white(0.08), 1}, false, white(0.85)},
        {"fading", true, false, false, true, false, {grey28_40, grey28_40}, {white(0.08), 1}, false, white(0.85)},
        {"rest", true, false, false, false, false, {black(0.65), black(0.65)}, {white(0.08), 1}, false, white(0.85)},
        {"modifier", true, false, false, false, true, gradient, {faded(halo, 0.4), 1}, false, halo},
        {"highlighted modifier", true, true, false, false, true, gradient, {halo, 1.5}, true, white()},
        {"highlighted keeps the fill", true, true, true, false, false, {grey28_65, grey28_65}, {halo, 1.5}, true, white()},
        {"light lit", false, false, true, false, false, {white(0.85), white(0.85)}, {black(0.15), 1}, false, black(0.85)},
        {"light fading", false, false, false, true, false, {white(0.55), white(0.55)}, {black(0.15), 1}, false, black(0.85)},
        {"light rest", false, false, false, false, false, {white(0.65), white(0.65)}, {black(0.15), 1}, false, black(0.85)},
        {"light highlighted modifier", false, true, false, false, true, gradient, {halo, 1.5}, true, black()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyCapView cap = capOf({"A", 0, 1}, c.dark);
        cap.isHighlighted = c.highlighted;
        cap.isBackgroundLit = c.lit;
        cap.isBackgroundFading = c.fading;
        cap.isModifierActive = c.modifier;
        EXPECT_EQ(cap.fill(), c.fill);
        EXPECT_EQ(cap.border(), c.border);
        EXPECT_EQ(cap.shadow().has_value(), c.shadow);
        EXPECT_EQ(cap.legendColor(), c.legend);
    }
}

TEST(KeyCapViewTest, OuterCornersOfTheFourCornerKeys) {
    struct Case {
        KeyItem key;
        KeyCapView::Corners corners;
    };
    const Case cases[] = {
        {{"esc", 53, 1}, {14, 5, 5, 5}},  {{"lock", 107, 1.5}, {5, 14, 5, 5}}, {{"▶", 124, 1}, {5, 5, 14, 5}},
        {{"globe", 63, 1}, {5, 5, 5, 14}}, {{"◀", 123, 1}, {5, 5, 5, 5}},      {{"▲", 126, 1}, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.id);
        EXPECT_EQ(capOf(c.key).corners(), c.corners);
    }
}

TEST(KeyCapViewTest, HighlightGrowthAndStacking) {
    KeyCapView cap = capOf({"A", 0, 1});
    EXPECT_EQ(cap.growth(), (std::pair<double, double>{1, 1}));
    EXPECT_EQ(cap.zIndex(), 0);
    cap.isHighlighted = true;
    EXPECT_DOUBLE_EQ(cap.growth().first * 42, 45.36);
    EXPECT_DOUBLE_EQ(cap.growth().second, 1.08);
    EXPECT_EQ(cap.zIndex(), 1);
    cap.calculatedWidth = 0;
    EXPECT_DOUBLE_EQ(cap.growth().first, 1.08);
    cap.isMini = true;
    EXPECT_EQ(cap.growth(), (std::pair<double, double>{1, 1}));
    EXPECT_EQ(cap.highlightAnimation(), platform::ui::Animation::none());
}

TEST(KeyCapViewTest, BurstGatingAndTheSpaceBarsContent) {
    KeyCapView cap = capOf({"A", 0, 1});
    const auto id1 = base::UUID::random(), id2 = base::UUID::random();
    cap.burstLayerIDs = {id1, id2};
    cap.haloIntensity = 0;
    EXPECT_EQ(cap.burstLayers(), (std::vector<base::UUID>{id1, id2}));
    EXPECT_FALSE(cap.showsHalo());
    cap.haloIntensity = 0.4;
    EXPECT_TRUE(cap.showsHalo());
    cap.showBurstEffect = false;
    EXPECT_TRUE(cap.burstLayers().empty());
    EXPECT_FALSE(cap.showsHalo());

    EXPECT_EQ(capOf({"space", 49, 5}).content(), KeyCapView::Content::battery);
    EXPECT_EQ(cap.content(), KeyCapView::Content::legend);
    cap.isMini = true;
    EXPECT_EQ(cap.content(), KeyCapView::Content::legend) << "the preview's caps carry their legends";
    KeyCapView miniSpace = capOf({"space", 49, 5});
    miniSpace.isMini = true;
    EXPECT_EQ(miniSpace.content(), KeyCapView::Content::none);
    EXPECT_FALSE(cap.showsPopup());
    cap.longPressAlternates = {"à"};
    EXPECT_TRUE(cap.showsPopup());
    EXPECT_DOUBLE_EQ(cap.popupRaise(), 34);
}

TEST(KeyCapViewTest, TheBurstLabelIsWhatTheKeyTypes) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ScopedKeyboardLayout us(platform::KeyboardLayout::xkb("us"));
    KeyCapView cap = capOf({"A", 0, 1});
    cap.isShiftActive = true;
    EXPECT_EQ(cap.burstLabel(), "A");
    cap.isShiftActive = false;
    EXPECT_EQ(cap.burstLabel(), "a");
    EXPECT_EQ(capOf({"F1", 122, 1}).burstLabel(), "F1");
}

class KeyCapLegendTest : public ::testing::Test {
protected:
    KeyCapLegendTest() { platform::ui::testing::ensureWidgetApplication(); }
    platform::testing::ScopedKeyboardLayout de{platform::KeyboardLayout::xkb("de")};
};

TEST_F(KeyCapLegendTest, TheFirstRuleThatAppliesChoosesTheLegend) {
    struct Case {
        KeyItem key;
        bool shift;
        bool option;
        Rule rule;
        std::string firstText;
        double firstSize;
    };
    const Case cases[] = {
        {{"A", 0, 1}, false, false, Rule::letter, "A", 14},
        {{"a", 0, 1}, false, false, Rule::letter, "A", 14},
        {{"Q", 12, 1}, false, true, Rule::optionLayer, "@", 14},
        {{"Q", 12, 1}, true, true, Rule::optionLayer, "Ω", 14},
        {{"1", 18, 1}, false, true, Rule::optionLayer, "¹", 11},
        {{"1", 18, 1}, true, false, Rule::symbolPair, "!", 10},
        {{"return", 36, 1.75}, false, true, Rule::byKeyCode, "return", 9.5},
        {{"F1", 122, 1}, false, true, Rule::functionKey, "sun.min", 9.5},
        {{"F8", 100, 1}, false, false, Rule::functionKey, "playpause", 9.5},
        {{"F12", 111, 1}, false, false, Rule::functionKey, "speaker.wave.3", 9.5},
        // Keys whose action this desktop lacks (overview, search, dictation, focus) show their F-number.
        {{"F3", 99, 1}, false, false, Rule::byKeyCode, "F3", 9.5},
        {{"F4", 118, 1}, false, false, Rule::byKeyCode, "F4", 9.5},
        {{"F5", 96, 1}, false, false, Rule::byKeyCode, "F5", 9.5},
        {{"F6", 97, 1}, false, false, Rule::byKeyCode, "F6", 9.5},
        {{"lock", 107, 1.5}, false, false, Rule::byKeyCode, "lock.fill", 11},
        {{"abc", 102, 1}, false, false, Rule::byKeyCode, "abc", 9.5},
        {{"◀", 123, 1}, false, true, Rule::byKeyCode, "◀", 9.5},
        {{"globe", 63, 1}, false, false, Rule::byKeyCode, "fn", 9.5},
        {{"delete", 51, 1.5}, false, false, Rule::byKeyCode, "backspace", 9.5},
        {{"shift", 60, 2.25}, false, true, Rule::byKeyCode, "shift", 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.id);
        KeyCapView cap = capOf(c.key);
        cap.isShiftActive = c.shift;
        cap.isOptionActive = c.option;
        const KeyCapLegend legend = KeyCapLegend::of(cap);
        EXPECT_EQ(legend.rule, c.rule);
        ASSERT_FALSE(legend.elements.empty());
        EXPECT_EQ(legend.elements[0].content, c.firstText);
        EXPECT_DOUBLE_EQ(legend.elements[0].fontSize, c.firstSize);
    }
    EXPECT_TRUE(KeyCapLegend::of(capOf({"space", 49, 5})).elements.empty());
}

TEST_F(KeyCapLegendTest, SymbolPairsEmphasiseTheActiveSymbolAndNeverFollowTheLayout) {
    for (const bool shift : {false, true}) {
        KeyCapView cap = capOf({"1", 18, 1});
        cap.isShiftActive = shift;
        const auto elements = KeyCapLegend::of(cap).elements;
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[0].content, "!");
        EXPECT_EQ(elements[1].content, "1");
        EXPECT_EQ(elements[0].color, shift ? white() : white(0.6));
        EXPECT_EQ(elements[1].color, shift ? white(0.6) : white());
    }
    EXPECT_EQ(KeyCapView::symbolPairTable().size(), 21u);
    EXPECT_EQ(KeyCapView::symbolPairTable().at(39), (tappelin::SymbolPair{"\"", "'"}));
}

TEST_F(KeyCapLegendTest, HomeRowBarsModifiersAndCapsLock) {
    const auto kinds = [](const KeyCapLegend& legend) {
        std::vector<Kind> kinds;
        for (const auto& element : legend.elements) kinds.push_back(element.kind);
        return kinds;
    };
    EXPECT_EQ(kinds(KeyCapLegend::of(capOf({"F", 3, 1}))), (std::vector<Kind>{Kind::text, Kind::bar}));
    EXPECT_EQ(kinds(KeyCapLegend::of(capOf({"J", 38, 1}))), (std::vector<Kind>{Kind::text, Kind::bar}));
    EXPECT_EQ(kinds(KeyCapLegend::of(capOf({"K", 40, 1}))), (std::vector<Kind>{Kind::text}));

    const auto control = KeyCapLegend::of(capOf({"control", 59, 1})).elements;
    ASSERT_EQ(control.size(), 2u);
    EXPECT_EQ(control[0].content, "^");
    EXPECT_EQ(control[0].weight, QFont::Bold);
    EXPECT_TRUE(control[0].alignment & Qt::AlignLeft);
    EXPECT_EQ(control[1].content, "ctrl");
    // Command and option send Super and Alt here, named without a glyph, on their side.
    struct Modifier {
        KeyItem key;
        const char* name;
        Qt::Alignment side;
    };
    const Modifier modifiers[] = {
        {{"option", 58, 1}, "alt", Qt::AlignLeft},
        {{"command", 55, 1.25}, "super", Qt::AlignLeft},
        {{"command", 54, 1.25}, "super", Qt::AlignRight},
        {{"option", 61, 1}, "alt", Qt::AlignRight},
    };
    for (const Modifier& m : modifiers) {
        SCOPED_TRACE(m.key.keyCode);
        const auto elements = KeyCapLegend::of(capOf(m.key)).elements;
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].content, m.name);
        EXPECT_TRUE(elements[0].alignment & m.side);
        EXPECT_TRUE(elements[0].alignment & Qt::AlignBottom);
    }

    for (const bool shift : {false, true}) {
        KeyCapView cap = capOf({"caps lock", 57, 1.75});
        cap.isShiftActive = shift;
        const auto caps = KeyCapLegend::of(cap).elements;
        ASSERT_EQ(caps.size(), 2u);
        EXPECT_EQ(caps[0].kind, Kind::indicator);
        EXPECT_EQ(caps[0].color, shift ? green() : white(0.2));
        EXPECT_EQ(caps[0].shadow.has_value(), shift);
        EXPECT_EQ(caps[1].content, "caps lock");
    }
}

TEST_F(KeyCapLegendTest, RelabelSupportFunctionIconsAndTheOptionLabel) {
    EXPECT_TRUE(KeyCapLegend::supportsModifierRelabel(capOf({"A", 0, 1})));
    EXPECT_TRUE(KeyCapLegend::supportsModifierRelabel(capOf({"`", 50, 1})));
    EXPECT_FALSE(KeyCapLegend::supportsModifierRelabel(capOf({"tab", 48, 1.5})));
    EXPECT_FALSE(KeyCapLegend::supportsModifierRelabel(capOf({"▶", 124, 1})));
    EXPECT_EQ(KeyCapLegend::functionKeyIcon(122), "sun.min");
    EXPECT_EQ(KeyCapLegend::functionKeyIcon(111), "speaker.wave.3");
    EXPECT_EQ(KeyCapLegend::functionKeyIcon(107), std::nullopt);
    EXPECT_EQ(KeyCapLegend::functionKeyIcon(95), std::nullopt);
    EXPECT_EQ(KeyCapLegend::functionKeyIcon(123), std::nullopt);
    EXPECT_DOUBLE_EQ(KeyCapLegend::modifierLayerLabel("→", 11).minimumScaleFactor, 0.5);

    // A layout that types nothing with option: the normal legend.
    platform::testing::ScopedKeyboardLayout empty(std::make_shared<platform::TableKeyboardLayout>(platform::TableKeyboardLayout::Table{}));
    KeyCapView cap = capOf({"A", 0, 1});
    cap.isOptionActive = true;
    EXPECT_EQ(KeyCapLegend::of(cap).rule, Rule::letter);
}

TEST(LongPressAlternatesPopupTest, TheFirstCellIsEmphasisedAndTheOutlineStaysOnePoint) {
    tappelin::LongPressAlternatesPopup popup{{"é", "é"}, true, halo, 2};
    const auto cells = popup.cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].weight, QFont::Bold);
    EXPECT_EQ(cells[0].textColor, halo);
    EXPECT_EQ(cells[0].background, faded(halo, 0.15));
    EXPECT_EQ(cells[1].weight, QFont::Medium);
    EXPECT_EQ(cells[1].textColor, white(0.85));
    EXPECT_EQ(cells[1].background, white(0.08));
    EXPECT_DOUBLE_EQ(tappelin::LongPressAlternatesPopup::outlineWidth, 1);
    EXPECT_DOUBLE_EQ(popup.cellSpacing(), 8);
    EXPECT_DOUBLE_EQ(popup.panelCornerRadius(), 16);
    popup.isDarkMode = false;
    EXPECT_EQ(popup.cells()[1].textColor, black(0.85));
    EXPECT_EQ(popup.cells()[1].background, black(0.06));
    EXPECT_EQ(popup.cells()[0].textColor, halo);
    EXPECT_EQ(popup.panelFill(), white());
    EXPECT_EQ(popup.outlineColor(), faded(halo, 0.35));
}

TEST(KeyPressOverlaysTest, HaloAndBurstValues) {
    const tappelin::KeySustainedHaloOverlay sustained{halo, 1, 0.5};
    EXPECT_NEAR(sustained.shadow().color.alphaF(), 0.375, 1e-4);
    EXPECT_EQ(tappelin::KeySustainedHaloOverlay::intensityAnimation(), platform::ui::Animation::easeOut(0.35));

    const tappelin::KeyPressBurstGlowOverlay glow{halo, 2};
    const auto before = glow.at(0), after = glow.at(1);
    EXPECT_DOUBLE_EQ(before.lineWidth, 6);
    EXPECT_NEAR(before.stroke.alphaF(), 0.9, 1e-4);
    EXPECT_DOUBLE_EQ(before.shadow.radius, 28);
    EXPECT_DOUBLE_EQ(after.blurRadius, 20);
    EXPECT_DOUBLE_EQ(after.scale, 1.85);
    EXPECT_FLOAT_EQ(after.stroke.alphaF(), 0);

    const tappelin::KeyPressBurstLabelOverlay label{"a", halo, 2};
    EXPECT_DOUBLE_EQ(label.at(0).fontSize, 28);
    EXPECT_DOUBLE_EQ(label.at(0).opacity, 1);
    EXPECT_DOUBLE_EQ(label.at(1).scale, 4.6);
    EXPECT_DOUBLE_EQ(label.at(1).blurRadius, 18);
    EXPECT_DOUBLE_EQ(label.at(1).opacity, 0);
    EXPECT_EQ(tappelin::burstAnimation(), platform::ui::Animation::easeOut(0.55));
}

}  // namespace

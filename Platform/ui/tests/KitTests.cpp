/*
 * Exercises the small building blocks of the UI library one at a time: text measuring, symbols,
 * labels, dividers, deferred redraws, alerts, localized strings, the motion setting and screen
 * geometry. Suites with UiTest in their name call ensureWidgetApplication() first, because they
 * create widgets, pixmaps or fonts; the other suites run without it. Many tests are a table of
 * cases run through one loop, with the case named in the failure message. The shared text
 * measurer, the Localizer and the reduce-motion override outlive a single call, so tests that
 * change them set them up before use and leave them reset.
 */
#include <platform/ui/Appearance.h>
#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/ElidedLabel.h>
#include <platform/ui/Icons.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/Screen.h>
#include <platform/ui/ShownRefresh.h>
#include <platform/ui/TextMeasurer.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/SymbolPixels.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/Testing.h>

#include <base/Localizer.h>

#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using platform::Rect;
using platform::Size;
using platform::ui::FontSpec;

TEST(TextMeasurerTest, TheFakeMeasuresExactly) {
    // Constructing the fake is what puts it behind TextMeasurer::shared(), so it has to come
    // before the shared measurer is fetched and stay alive while that is used.
    platform::ui::testing::FakeTextMeasurer fake(7, 1.25);
    fake.setWidth("wide", 40.2);
    const auto& measurer = platform::ui::TextMeasurer::shared();
    // A width set by hand is still rounded up: 40.2 becomes 41.
    EXPECT_EQ(measurer.width("wide", FontSpec::system(13)), 41);
    // Width is counted per visible character, not per byte or code point: the string is 6 bytes
    // and 4 code points but 3 characters, and 3 × 7 = 21.
    EXPECT_EQ(measurer.width("e\xCC\x81t\xC3\xA9", FontSpec::system(13)), 21);  // é written with a combining accent
    // 13 × 1.25 = 16.25, rounded up to 17.
    EXPECT_EQ(measurer.lineHeight(FontSpec::system(13)), 17);
}

TEST(TextMeasurerUiTest, DejaVuWidthsRoundUpAndLinesHaveTheirFontsHeight) {
    platform::ui::testing::ensureWidgetApplication();
    ASSERT_TRUE(QFontDatabase::hasFamily("DejaVu Sans")) << "fonts-dejavu-core is missing; scripts/install-deps installs it";
    const platform::ui::QtTextMeasurer measurer;
    const FontSpec dejaVu{"DejaVu Sans", 13, platform::ui::regularWeight, false};
    struct Case {
        const char* text;
    };
    // The exact widths depend on font rendering, so the loop asks only that each is whole and
    // positive. DejaVu Sans has no Chinese glyphs, so the last text covers measuring through a
    // fallback font.
    for (const Case c : {Case{"Hello"}, Case{"Hello world"}, Case{"il"}, Case{"你好"}}) {
        const double width = measurer.width(c.text, dejaVu);
        EXPECT_EQ(width, std::ceil(width)) << c.text;
        EXPECT_GT(width, 0) << c.text;
    }
    EXPECT_GT(measurer.width("Hello world", dejaVu), measurer.width("Hello", dejaVu));
    // DejaVu Sans: ascent 0.928 + descent 0.236 of the size, no leading.
    EXPECT_EQ(measurer.lineHeight(dejaVu), std::ceil(13 * (0.928 + 0.236)));
    // 20 × 1.164 = 23.28, which rounds up to 24; at size 13 it is 15.132, which rounds up to 16.
    EXPECT_EQ(measurer.lineHeight({"DejaVu Sans", 20, 400, false}), std::ceil(20 * (0.928 + 0.236)));
    // At a width of 40 the six words need at least three lines. The 3 points of slack allow for
    // wrapped lines set slightly tighter than three separately rounded ones: 3 × 16 - 3 = 45.
    EXPECT_GE(measurer.wrappedHeight("one two three four five six", dejaVu, 40), 3 * measurer.lineHeight(dejaVu) - 3);
    EXPECT_TRUE(measurer.hasFamily("System"));
    EXPECT_FALSE(measurer.hasFamily("No Such Family Anywhere"));
}

TEST(IconsUiTest, EverySymbolOfTheOverlaysDrawsAndAnUnknownOneDrawsNothing) {
    platform::ui::testing::ensureWidgetApplication();
    for (const char* name : {"mic.fill", "checkmark.circle.fill", "xmark.circle.fill", "xmark.circle", "xmark", "checkmark",
                             "checkmark.shield.fill", "exclamationmark.triangle.fill", "hand.tap.fill", "arrow.backward.circle.fill",
                             "ellipsis.bubbles", "doc.on.doc", "magnifyingglass", "ellipsis", "arrow.up.to.line", "star",
                             "star.fill"}) {
        EXPECT_TRUE(platform::ui::Icons::has(name)) << name;
        // has() alone would pass for a symbol that is registered but draws blank, so the painted
        // pixels are counted as well.
        EXPECT_GT(platform::ui::testing::paintedSymbolPixels(name), 20) << name;
    }
    // The path-like name points at a symbol that does exist under its plain name, so it checks
    // that names are not resolved as relative paths.
    for (const char* unknown : {"no.such.symbol", "", "../icons/xmark"}) {
        EXPECT_FALSE(platform::ui::Icons::has(unknown)) << unknown;
        EXPECT_EQ(platform::ui::testing::paintedSymbolPixels(unknown), 0) << unknown;
    }
}

TEST(IconsUiTest, FilledSymbolsShowTheirShapeWithTheGlyphCutOut) {
    platform::ui::testing::ensureWidgetApplication();
    struct Case {
        const char* name;
        QPoint cut;
        QPoint filled;
    };
    // Each row picks one point inside the glyph and one on the surrounding shape. For
    // xmark.circle.fill the strokes cross at (12, 12), while (12, 4) lies on the disc above them.
    const Case cases[] = {
        {"xmark.circle.fill", {12, 12}, {12, 4}},
        {"checkmark.circle.fill", {10, 15}, {12, 4}},
        {"arrow.backward.circle.fill", {12, 12}, {12, 4}},
        {"exclamationmark.triangle.fill", {12, 11}, {6, 18}},
        {"waveform.circle.fill", {12, 12}, {12, 3}},
    };
    for (const Case& c : cases) {
        const QImage image = platform::ui::testing::drawnSymbol(c.name);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << c.name << ": outside the shape";
        // A limit of 60 instead of 0 leaves room for antialiasing where a thin stroke does not
        // cover the whole pixel.
        EXPECT_LT(qAlpha(image.pixel(c.cut)), 60) << c.name << ": the glyph";
        EXPECT_EQ(qAlpha(image.pixel(c.filled)), 255) << c.name << ": the shape";
    }
}

TEST(IconsUiTest, APixmapHoldsTheSymbolAtItsPixelRatio) {
    platform::ui::testing::ensureWidgetApplication();
    struct Case {
        double side;
        double pixelRatio;
        QSize pixels;
    };
    // The pixel size is the side times the ratio, so a fractional side can still give whole
    // pixels: 10.5 × 2 = 21.
    for (const Case& c : {Case{16, 1, {16, 16}}, Case{12, 2, {24, 24}}, Case{10.5, 2, {21, 21}}, Case{16, 1.5, {24, 24}}}) {
        const QPixmap pixmap = platform::ui::Icons::pixmap("xmark.circle.fill", Qt::red, c.side, c.pixelRatio);
        EXPECT_EQ(pixmap.size(), c.pixels) << c.side << " at " << c.pixelRatio;
        EXPECT_EQ(pixmap.devicePixelRatio(), c.pixelRatio);
        const QImage image = pixmap.toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "outside the circle";
        // Half the width and a quarter of the height lands between the rim of the circle and the
        // cut-out cross; for 16 pixels that is (8, 4).
        EXPECT_EQ(image.pixelColor(c.pixels.width() / 2, c.pixels.height() / 4).toRgb(), QColor(Qt::red)) << "the tinted circle";
    }
    EXPECT_FALSE(platform::ui::Icons::icon("checkmark", Qt::white, 14, 2).isNull());
    const QImage unknown = platform::ui::Icons::pixmap("no.such.symbol", Qt::white, 14, 2).toImage();
    // An unknown symbol still yields a pixmap of the requested size, 14 × 2 = 28 pixels a side,
    // and not a null one, so a caller's layout does not change.
    EXPECT_EQ(unknown.size(), QSize(28, 28));
    EXPECT_TRUE(std::all_of(unknown.constBits(), unknown.constBits() + unknown.sizeInBytes(), [](uchar byte) { return byte == 0; }));
}

TEST(ElidedLabelUiTest, ALabelCutsItsTextToItsWidthAndKeepsTheWholeText) {
    platform::ui::testing::ensureWidgetApplication();
    const QString text = QStringLiteral("Siri Remote of the living room");
    struct Case {
        Qt::TextElideMode mode;
        bool keepsStart;
        bool keepsEnd;
    };
    // Eliding on the right keeps "Siri" and loses "room"; eliding in the middle keeps both ends.
    for (const Case& c : {Case{Qt::ElideRight, true, false}, Case{Qt::ElideMiddle, true, true}}) {
        // A hidden label gets its resize event only when shown; a new text is cut to the width at once.
        platform::ui::ElidedLabel label(text, c.mode);
        label.resize(1000, 20);
        label.setFullText(text);
        EXPECT_FALSE(label.isElided());
        // Half the text's measured width forces a cut whatever font the machine supplies.
        label.resize(label.fontMetrics().horizontalAdvance(text) / 2, 20);
        label.setFullText(text);
        EXPECT_TRUE(label.isElided());
        EXPECT_EQ(label.text().startsWith(QStringLiteral("Siri")), c.keepsStart) << label.text().toStdString();
        EXPECT_EQ(label.text().endsWith(QStringLiteral("room")), c.keepsEnd) << label.text().toStdString();
        EXPECT_EQ(label.fullText(), text);
        // A minimum width of 0 lets a layout shrink the label below its text; with a minimum as
        // wide as the text, there would be no need to cut it.
        EXPECT_EQ(label.minimumSizeHint().width(), 0);
        // The tooltip is opt-in: even a cut label has none until setShowsFullTextAsToolTip(true).
        EXPECT_TRUE(label.toolTip().isEmpty());
    }
    platform::ui::ElidedLabel label(text, Qt::ElideMiddle);
    label.setShowsFullTextAsToolTip(true);
    EXPECT_EQ(label.toolTip(), text);
    // Once turned on, the tooltip follows each new text without being set again.
    label.setFullText(QStringLiteral("Kitchen"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Kitchen"));
    EXPECT_EQ(label.fullText(), QStringLiteral("Kitchen"));
}

TEST(InsetDividerUiTest, TheHairlineStartsAfterItsInsetOnTheLeadingSide) {
    platform::ui::testing::ensureWidgetApplication();
    struct Case {
        Qt::LayoutDirection direction;
        int firstInk;
        int lastInk;
    };
    // With a width of 100 and an inset of 16, the line covers x = 16 to 99 from left to right, and
    // mirrored, x = 0 to 83.
    for (const Case& c : {Case{Qt::LeftToRight, 16, 99}, Case{Qt::RightToLeft, 0, 83}}) {
        platform::ui::InsetDivider divider(16, 0.5);
        divider.setLayoutDirection(c.direction);
        divider.resize(100, 1);
        EXPECT_EQ(divider.height(), 1);
        const QImage image = divider.grab().toImage();
        // Any pixel that differs from the window's background counts as ink, so a line blended to
        // a faint colour is still found.
        std::vector<int> inked;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 0) != divider.palette().color(QPalette::Window)) inked.push_back(x);
        ASSERT_FALSE(inked.empty());
        EXPECT_EQ(inked.front(), c.firstInk);
        EXPECT_EQ(inked.back(), c.lastInk);
        // The first and last positions alone would miss a gap; 84 inked pixels between them (99 -
        // 16 + 1) means the line is unbroken.
        EXPECT_EQ(inked.size(), 84u);
    }
    // The line is created without a parent, so the caller owns it.
    const std::unique_ptr<QFrame> line(platform::ui::dividerLine(Qt::Vertical));
    EXPECT_EQ(line->frameShape(), QFrame::VLine);
    EXPECT_EQ(line->frameShadow(), QFrame::Plain);
    EXPECT_EQ(line->foregroundRole(), QPalette::Mid);
}

// A view redraws at a request only while it is shown; requests made while it or its window is
// hidden come to one redraw when it is shown again, and none when nothing was asked.
TEST(ShownRefreshUiTest, AHiddenViewRedrawsOnceWhenShownAgain) {
    platform::ui::testing::ensureWidgetApplication();
    struct Case {
        const char* name;
        bool hideWindow;  // else the view itself
        int requests;
        int redrawsWhenShown;
    };
    const Case cases[] = {
        {"the view hidden, three requests", false, 3, 1},
        {"its window hidden, two requests", true, 2, 1},
        {"the view hidden, no request", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* view = new QWidget(&window);
        int redraws = 0;
        auto* refresh = new platform::ui::ShownRefresh(*view, [&redraws] { ++redraws; });
        window.show();
        refresh->request();
        // A count of exactly 1 also shows that the window's first show, before any request, did
        // not redraw.
        EXPECT_EQ(redraws, 1) << "a shown view redraws at once";
        // Hiding the window makes the view invisible without hiding the view itself, so both ways
        // of disappearing have to be noticed.
        QWidget& hidden = c.hideWindow ? window : *view;
        hidden.hide();
        for (int i = 0; i < c.requests; ++i) refresh->request();
        EXPECT_EQ(redraws, 1) << "nothing while hidden";
        EXPECT_EQ(refresh->isPending(), c.requests > 0);
        hidden.show();
        // Three requests while hidden bring the count from 1 to 2, not to 4.
        EXPECT_EQ(redraws, 1 + c.redrawsWhenShown);
        EXPECT_FALSE(refresh->isPending());
        hidden.hide();
        hidden.show();
        EXPECT_EQ(redraws, 1 + c.redrawsWhenShown) << "showing again without a request redraws nothing";
    }
}

TEST(ConfirmationAlertUiTest, TheAlertWarnsWindowModallyAndEscapeCancels) {
    platform::ui::testing::ensureWidgetApplication();
    QWidget window;
    const auto alert = platform::ui::confirmationAlert(
        {.windowTitle = "Delete?", .text = "Delete it?", .informativeText = "It cannot come back.", .confirm = "Delete", .cancel = "Keep"},
        &window);
    // The box is never shown or closed here, so its delete-on-close does not free it. Declared
    // after window, owned is destroyed first and the box leaves its parent before the parent
    // deletes its children.
    const std::unique_ptr<QMessageBox> owned(alert.box);
    EXPECT_EQ(alert.box->parentWidget(), &window);
    EXPECT_EQ(alert.box->icon(), QMessageBox::Warning);
    EXPECT_EQ(alert.box->windowTitle(), "Delete?");
    EXPECT_EQ(alert.box->text(), "Delete it?");
    EXPECT_EQ(alert.box->informativeText(), "It cannot come back.");
    EXPECT_EQ(alert.box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(alert.box->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(alert.box->buttons().size(), 2);
    EXPECT_EQ(alert.box->buttonRole(alert.confirm), QMessageBox::DestructiveRole);
    EXPECT_EQ(alert.confirm->text(), "Delete");
    EXPECT_EQ(alert.box->buttonRole(alert.cancel), QMessageBox::RejectRole);
    EXPECT_EQ(alert.cancel->text(), "Keep");
    // Escape has to act as the harmless answer, so it is tied to the cancel button.
    EXPECT_EQ(alert.box->escapeButton(), alert.cancel);
    // confirmationAlert only builds the box; showing it is left to the caller, whereas
    // openConfirmation below shows it itself.
    EXPECT_FALSE(alert.box->isVisible());
}

TEST(ConfirmationAlertUiTest, OnlyTheConfirmingButtonActs) {
    platform::ui::testing::ensureWidgetApplication();
    struct Case {
        const char* name;
        QMessageBox::ButtonRole pressed;
        int acts;
    };
    for (const Case& c : {Case{"confirm", QMessageBox::DestructiveRole, 1}, Case{"cancel", QMessageBox::RejectRole, 0}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        int acted = 0;
        QMessageBox* box = platform::ui::openConfirmation({.text = "Delete it?", .confirm = "Delete", .cancel = "Keep"}, &window, [&] { ++acted; });
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(acted, 0);
        // buttons() returns a list by value, so it is kept in a variable: begin() and end() taken
        // from two separate calls would belong to different lists.
        const auto buttons = box->buttons();
        // The button is found by its role, so the test does not depend on label text or on button
        // order, which varies by platform style.
        const auto pressed = std::find_if(buttons.begin(), buttons.end(), [&](QAbstractButton* b) { return box->buttonRole(b) == c.pressed; });
        ASSERT_NE(pressed, buttons.end());
        (*pressed)->click();
        // The click is handled synchronously, so the counter is already final here. Qt leaves
        // delete-on-close to the event loop, which does not run in between, so box can still be
        // read.
        EXPECT_EQ(acted, c.acts);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST(LocalizedTest, FallsBackToTheKeyReadsTheTableAndFillsArguments) {
    platform::testing::TemporaryDirectory resources;
    {
        platform::testing::ScopedEnvironment unset("MIRELUNE_RESOURCES_DIR", (resources / "none").string());
        // The reset comes after the variable is set, so the lookups below start from the new
        // directory, which does not exist.
        base::Localizer::resetForTesting();
        EXPECT_EQ(platform::ui::localized("Cancel"), "Cancel");
        // A key that falls back to itself still has its placeholders filled.
        EXPECT_EQ(platform::ui::localized("Press Back on %@ to close this pop-up.", {"Remote"}),
                  "Press Back on Remote to close this pop-up.");
        // Arguments are passed as strings whatever the placeholder, and fill %@ and %lld in order.
        EXPECT_EQ(platform::ui::localized("%@ (%lld)", {"gpt", "12"}), "gpt (12)");
        EXPECT_EQ(platform::ui::localized("%lld", {"7"}), "7");
    }
    std::filesystem::create_directories(resources / "Mirelune");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first lookup. The second raw string needs its own delimiter x because its text contains a
    // parenthesis followed by a quote, which would end a plain one.
    std::ofstream(resources / "Mirelune" / "Localizable.json")
        << R"({"Cancel": "Abbrechen", "Press Back on %@ to close this pop-up.": "Zurück auf %@ schließt dies.",)"
        << R"x( "%@ (%lld models)": "%2$lld Modelle von %1$@"})x";
    platform::testing::ScopedEnvironment pointed("MIRELUNE_RESOURCES_DIR", resources.path().string());
    base::Localizer::resetForTesting();
    EXPECT_EQ(platform::ui::localized("Cancel"), "Abbrechen");
    EXPECT_EQ(platform::ui::localized("Press Back on %@ to close this pop-up.", {"Remote"}), "Zurück auf Remote schließt dies.");
    // A key absent from a loaded table falls back to itself, just as when there is no table.
    EXPECT_EQ(platform::ui::localized("Show Details"), "Show Details");
    // Numbered placeholders let a translation reorder its arguments: %2$lld takes "3" and %1$@
    // takes "Acme".
    EXPECT_EQ(platform::ui::localized("%@ (%lld models)", {"Acme", "3"}), "3 Modelle von Acme");
    // Drops the German table so that later tests in the same process do not read it.
    base::Localizer::resetForTesting();
}

TEST(AppearanceTest, ReduceMotionIsOffWithoutASettingsManagerAndFollowsTheOverride) {
    // A nullopt value removes DISPLAY for the length of the test, so a desktop's own setting
    // cannot affect the result.
    platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    EXPECT_FALSE(platform::ui::reduceMotion());
    platform::ui::setReduceMotionOverride(true);
    EXPECT_TRUE(platform::ui::reduceMotion());
    // nullopt lifts the override instead of forcing it off, so later tests see the default again.
    platform::ui::setReduceMotionOverride(std::nullopt);
    EXPECT_FALSE(platform::ui::reduceMotion());
}

TEST(ScreenTest, TakesOverlayCoordinatesFromDisplayFrames) {
    // A 1920 × 1080 primary with a 30-point panel at its top, and a 1280 × 720 monitor to its left.
    platform::testing::FixedDisplays displays({{{0, 0}, {1920, 1080}}, {{-1280, 200}, {1280, 720}}},
                                              {{{0, 30}, {1920, 1050}}, {{-1280, 200}, {1280, 720}}});
    const auto screens = platform::ui::Screen::all(displays);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].frame, (Rect{{0, 0}, {1920, 1080}}));
    // Display frames count y downwards from the top of the primary; Screen frames count it upwards
    // from the primary's bottom. The panel therefore shortens the visible frame from 1080 to 1050
    // and leaves its origin at 0: 1080 - (30 + 1050).
    EXPECT_EQ(screens[0].visibleFrame, (Rect{{0, 0}, {1920, 1050}}));
    // The left monitor spans y = 200 to 920 from the top, so its lower edge is 1080 - 920 = 160
    // above the primary's bottom.
    EXPECT_EQ(screens[1].frame, (Rect{{-1280, 160}, {1280, 720}}));
    EXPECT_EQ(screens[1].visibleFrame, screens[1].frame);
    EXPECT_EQ(screens[0].backingScaleFactor, 1);
    // Without a notch the size falls back to 150 × 32.
    EXPECT_EQ(screens[0].resolvedNotchSize(), (Size{150, 32}));
    EXPECT_EQ(std::make_pair(screens[0].id, screens[0].name), std::make_pair(std::uint64_t{1}, std::string("Display 1")));
    EXPECT_EQ(std::make_pair(screens[1].id, screens[1].name), std::make_pair(std::uint64_t{2}, std::string("Display 2")));
    EXPECT_TRUE(platform::ui::Screen::all(*std::make_shared<platform::testing::FixedDisplays>(std::vector<Rect>{})).empty());
}

TEST(ScreenTest, APointBelongsToTheScreenRightOfOrBelowAnEdge) {
    // Two 1920 × 1080 side by side, and a 1280 × 720 one above the primary.
    std::vector<platform::ui::Screen> screens(3);
    screens[0].frame = {{0, 0}, {1920, 1080}};
    screens[1].frame = {{1920, 0}, {1920, 1080}};
    screens[2].frame = {{0, 1080}, {1280, 720}};
    for (std::size_t index = 0; index < screens.size(); ++index) screens[index].id = index + 1;
    struct Case {
        platform::Point point;
        std::optional<std::uint64_t> screen;
    };
    // With y upwards, a frame includes its left and top edges but not its right and bottom ones,
    // so a shared edge has exactly one owner: (1920, 500) is on screen 2, (100, 1080) on screen 1.
    // Points on an outer right or bottom edge, such as (3840, 500) or (100, 0), are on none.
    const Case cases[] = {
        {{1919.5, 500}, 1}, {{1920, 500}, 2}, {{3839.9, 500}, 2}, {{3840, 500}, std::nullopt},
        {{100, 1080}, 1},   {{100, 1080.5}, 3}, {{100, 1800}, 3},   {{100, 0}, std::nullopt},
        {{0, 1}, 1},        {{-0.1, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = platform::ui::screenContaining(c.point, screens);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.screen) << c.point.x << ", " << c.point.y;
    }
    EXPECT_EQ(platform::ui::screenContaining({1, 1}, {}), std::nullopt);
}

TEST(ScreenTest, NotchSizeNeedsAnInsetAndTwoPositiveSideAreas) {
    struct Case {
        double inset;
        std::optional<double> left, right;
        Size notch, resolved;
    };
    // The notch is what the side areas leave of the width: 1920 - 870 - 865 = 185, as high as the
    // inset. A missing or zero side, or no inset, gives an empty size. In the last row the sides
    // meet, 960 + 960 = 1920, so the width is 0 but the height stays 32; the resolved size still
    // falls back to 150 × 32.
    const Case cases[] = {
        {32, 870, 865, {185, 32}, {185, 32}},
        {0, 870, 865, {0, 0}, {150, 32}},
        {32, std::nullopt, 865, {0, 0}, {150, 32}},
        {32, 870, std::nullopt, {0, 0}, {150, 32}},
        {32, 0, 865, {0, 0}, {150, 32}},
        {32, 870, 0, {0, 0}, {150, 32}},
        {32, 960, 960, {0, 32}, {150, 32}},
    };
    for (const Case& c : cases) {
        platform::ui::Screen screen{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1048}}, c.inset, c.left, c.right};
        EXPECT_EQ(screen.notchSize(), c.notch) << c.inset;
        EXPECT_EQ(screen.resolvedNotchSize(), c.resolved) << c.inset;
    }
}

}  // namespace

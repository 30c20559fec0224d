/*
 * Tests the controls that settings pages are built from: what they write, how they are laid out
 * and whether they can be seen in light and dark. The option buttons and the slider hold no value
 * of their own that a test relies on; they write through a binding into a local variable, which is
 * then compared. Layout is checked in pixels inside a real scroll area. For legibility, whole
 * windows are shown under each colour scheme and the contrast of their texts, control edges and
 * scroll bars is measured, with a screenshot saved beside it.
 */
#include <platform/ui/AboutView.h>
#include <platform/ui/CleanSlider.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/Switch.h>
#include <platform/ui/TrailingWrapLayout.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/testing/Testing.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

namespace AboutView = platform::ui::AboutView;
using platform::ui::Binding;
using platform::ui::Chip;
using platform::ui::CleanSlider;
using platform::ui::ColorPickerDotView;
using platform::ui::ColorScheme;
using platform::ui::SettingsOptionButton;
using platform::ui::SettingsScrollContent;
using platform::ui::SettingsSectionGroup;
using platform::ui::Switch;
using platform::ui::ThemeOptionButton;
namespace FormwellStyle = platform::ui::FormwellStyle;

// The constructor runs before each test's body, so the application exists before the first widget
// does.
class SettingsControlsUiTest : public ::testing::Test {
protected:
    SettingsControlsUiTest() { platform::ui::testing::ensureWidgetApplication(); }
};

TEST_F(SettingsControlsUiTest, OptionButtonsWriteTheirValueThroughTheBinding) {
    std::string style = "siri";
    // Both buttons are bound to one string, so choosing one is what deselects the other: a button
    // is selected while the string equals its own value.
    SettingsOptionButton siri("siri", "mic.fill", "Siri", Binding<std::string>::over(style));
    SettingsOptionButton island("dynamicIsland", "ellipsis.bubbles", "Island", Binding<std::string>::over(style));
    EXPECT_TRUE(siri.isSelected());
    EXPECT_FALSE(island.isSelected());
    struct Case {
        QAbstractButton* button;
        std::string written;
    };
    // The second click on the same button checks that choosing what is already chosen keeps it,
    // where an ordinary checkable button would toggle off.
    for (const Case& c : {Case{&island, "dynamicIsland"}, Case{&island, "dynamicIsland"}, Case{&siri, "siri"}}) {
        c.button->click();
        EXPECT_EQ(style, c.written);
    }
    EXPECT_TRUE(siri.isSelected());

    std::string theme = "system";
    std::vector<std::string> chosen;
    // Besides writing the binding, these report the tag to a callback. The list keeps the order of
    // the reports, which the final value alone could not show.
    ThemeOptionButton dark("dark", "checkmark", "Dark", Binding<std::string>::over(theme), [&](const std::string& tag) { chosen.push_back(tag); });
    ThemeOptionButton light("light", "xmark", "Light", Binding<std::string>::over(theme), [&](const std::string& tag) { chosen.push_back(tag); });
    dark.click();
    light.click();
    dark.click();
    EXPECT_EQ(chosen, (std::vector<std::string>{"dark", "light", "dark"}));
    EXPECT_EQ(theme, "dark");
    EXPECT_TRUE(dark.isSelected());

    // This one has no binding: it compares its own name with the current name it is told.
    ColorPickerDotView blue(Qt::blue, "blue", "red");
    EXPECT_FALSE(blue.isSelected());
    blue.setCurrentName("blue");
    EXPECT_TRUE(blue.isSelected());
}

// The two widgets share a line, the trailing one at the right edge, only while both fit; otherwise
// the trailing one goes below, and a settings column inside a scroll area grows downwards, never
// across.
TEST_F(SettingsControlsUiTest, ATrailingWidgetWrapsBelowWhenTheRowIsTooNarrow) {
    struct Case {
        const char* name;
        int width;
        bool oneLine;
    };
    // The row needs both margins, both widgets and the gap: 16 + 150 + 12 + 100 = 278. At 278 the
    // two still share a line, at 277 they do not.
    for (const Case& c : {Case{"wide", 400, true}, Case{"exactly wide enough", 2 * 8 + 150 + 12 + 100, true}, Case{"one pixel short", 2 * 8 + 150 + 12 + 99, false},
                          Case{"narrow", 200, false}}) {
        SCOPED_TRACE(c.name);
        QScrollArea scroll;
        // Lets the column follow the width of the viewport. Together with no frame and no vertical
        // bar, that makes the row exactly as wide as the scroll area.
        scroll.setWidgetResizable(true);
        scroll.setFrameShape(QFrame::NoFrame);
        // Left to appear when needed, so that a column wider than the viewport gives itself away
        // by showing the bar.
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        auto* row = new QWidget;
        rows->addWidget(row);
        // Takes up the spare height, so the row keeps the height its layout asks for and that
        // height can be checked.
        rows->addStretch(1);
        auto* leading = new QWidget;
        leading->setFixedSize(150, 30);
        auto* trailing = new QWidget;
        trailing->setFixedSize(100, 20);
        auto* layout = new platform::ui::TrailingWrapLayout(leading, trailing, row);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(12);
        // The scroll area takes ownership of the column, and with it of the row and both widgets.
        scroll.setWidget(column);
        scroll.resize(c.width, 200);
        scroll.show();
        platform::testing::processEvents();
        EXPECT_EQ(layout->fitsOneLine(row->width()), c.oneLine);
        EXPECT_EQ(row->width(), c.width) << "the row takes the width it is given";
        EXPECT_FALSE(scroll.horizontalScrollBar()->isVisible());
        EXPECT_EQ(leading->geometry().topLeft(), QPoint(8, 8));
        // QRect::right() is left + width - 1, hence the extra 1: in a row 400 wide the last pixel
        // is 391.
        EXPECT_EQ(trailing->geometry().right(), c.width - 8 - 1) << "at the trailing edge";
        // On a shared line the 20-high widget is centred on the 30-high one, (30 - 20) / 2 = 5
        // below the margin, so at 13. Wrapped, it starts after the first line and the gap, at 50.
        EXPECT_EQ(trailing->y(), c.oneLine ? 8 + 5 : 8 + 30 + 12);
        // One line makes 46, two make 78. The layout has to derive its height from the width, or a
        // wrapped row would be cut off.
        EXPECT_EQ(row->height(), c.oneLine ? 8 + 30 + 8 : 8 + 30 + 12 + 20 + 8);
        trailing->hide();
        platform::testing::processEvents();
        // This holds in the narrow cases too: the second line goes away together with its gap, and
        // the height falls from 78 to 46.
        EXPECT_EQ(row->height(), 8 + 30 + 8) << "a hidden trailing widget takes no line";
    }
}

TEST_F(SettingsControlsUiTest, TheSliderStaysWithinItsRange) {
    double speed = 1.0;
    CleanSlider slider(Binding<double>::over(speed), 0.5, 3.0, 200);
    struct Case {
        double set, stored;
    };
    // Values outside 0.5 to 3 are stored as the nearer end, 7 as 3 and -1 as 0.5. The ends
    // themselves are allowed, and 1.2345 shows that nothing is rounded to a step.
    for (const Case c : {Case{2.0, 2.0}, Case{7, 3}, Case{-1, 0.5}, Case{0.5, 0.5}, Case{3, 3}, Case{1.2345, 1.2345}}) {
        slider.setValue(c.set);
        EXPECT_DOUBLE_EQ(speed, c.stored) << c.set;
    }
    // The width given at construction is what the slider asks of a layout.
    EXPECT_EQ(slider.sizeHint().width(), 200);
}

TEST_F(SettingsControlsUiTest, ASmallPageWithTheAboutViewIsReadableInBothAppearances) {
    for (const auto& [scheme, name] : {std::pair{ColorScheme::light, "light"}, std::pair{ColorScheme::dark, "dark"}}) {
        SCOPED_TRACE(name);
        QWidget window;
        FormwellStyle::configureMainWindow(window);
        // Applied before the controls are added, so they are created inside a window that already
        // has its colours.
        FormwellStyle::applyColorScheme(window, scheme);
        window.resize(560, 640);
        auto* layout = new QVBoxLayout(&window);
        auto* page = new SettingsScrollContent;
        layout->addWidget(page);

        std::string style = "siri";
        auto* looks = new SettingsSectionGroup("Overlay Style");
        auto* row = new QWidget;
        auto* buttons = new QHBoxLayout(row);
        for (const auto& [raw, symbol, title] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"siri", "mic.fill", "Siri"}, {"dynamicIsland", "ellipsis.bubbles", "Island"}, {"top", "doc.on.doc", "Top"}})
            buttons->addWidget(new SettingsOptionButton(raw, symbol, title, Binding<std::string>::over(style)));
        looks->addRow(row);
        looks->addRow(new Chip("Configured"));
        page->addGroup(looks);

        double speed = 1.4;
        auto* pointer = new SettingsSectionGroup("Pointer Speed");
        pointer->addRow(new CleanSlider(Binding<double>::over(speed), 0.5, 3.0, 240));
        page->addGroup(pointer);

        int acknowledged = 0;
        // The five values left as nullopt after the name are absent ones, so the view also has to
        // be readable when it has little to tell.
        QWidget* about = AboutView::fromMainBundle(std::string("Mirelune"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, "",
                                                   "https://mirelune.app/privacy", "\u00A9 2026 mirelune.app", [&] { ++acknowledged; }, {},
                                                   "https://mirelune.app/apps.json", std::nullopt, false);
        page->addGroup(about);
        window.show();
        // Searches only below the about view, so buttons elsewhere on the page cannot be found by
        // mistake. The check for exactly one also protects the call to front().
        const auto acknowledgements = about->findChildren<QPushButton*>();
        ASSERT_EQ(acknowledgements.size(), 1);
        acknowledgements.front()->click();
        EXPECT_EQ(acknowledged, 1);
        platform::ui::testing::saveScreenshot(window, std::string("settings-page-with-about-") + name);

        const auto texts = platform::ui::testing::measureTexts(window);
        // Without a least number of texts the loop below would pass on a page where nothing was
        // measured.
        EXPECT_GE(texts.size(), 10u);
        // 4.5:1 is the contrast that WCAG's AA level asks of normal-sized text.
        for (const auto& text : texts) EXPECT_GE(text.contrast, 4.5) << text.text;
    }
}

// Unchecked, checked and mixed boxes, radio buttons and switches, off and on, each stand out 3:1
// from the window in either appearance.
TEST_F(SettingsControlsUiTest, CheckBoxesRadioButtonsAndSwitchesStandOutInBothAppearances) {
    for (const auto& [scheme, name] : {std::pair{ColorScheme::light, "light"}, std::pair{ColorScheme::dark, "dark"}}) {
        SCOPED_TRACE(name);
        QWidget window;
        FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        for (const auto state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
            auto* box = new QCheckBox(QString("Live streaming %1").arg(int(state)));
            // Only the mixed box is made tristate, so the other two are drawn as ordinary boxes.
            box->setTristate(state == Qt::PartiallyChecked);
            box->setCheckState(state);
            column->addWidget(box);
        }
        for (const bool on : {false, true}) {
            auto* radio = new QRadioButton(QString("Option %1").arg(int(on)));
            // Radio buttons that share a parent exclude one another by default; turned off, each
            // keeps the state it is given here.
            radio->setAutoExclusive(false);
            radio->setChecked(on);
            column->addWidget(radio);
            auto* toggle = new Switch;
            // The number tells the switch that is off from the one that is on.
            toggle->setAccessibleName(QString("Switch %1").arg(int(on)));
            toggle->setChecked(on);
            column->addWidget(toggle);
        }
        window.show();
        platform::ui::testing::saveScreenshot(window, std::string("check-boxes-and-radio-buttons-") + name);
        const auto boundaries = platform::ui::testing::measureControlBoundaries(window);
        // Three boxes, and a radio button and a switch for each of two states: 3 + 2 * 2 = 7. A
        // control that was not found would otherwise go unnoticed.
        ASSERT_EQ(boundaries.size(), 7u);
        for (const auto& boundary : boundaries) EXPECT_GE(boundary.contrast, 3) << boundary.text;
    }
}

// A scroll bar's handle stands out 3:1 from its track, and the track keeps to the window's
// colour: no light bar on a dark window.
TEST_F(SettingsControlsUiTest, ScrollBarsKeepToTheAppearance) {
    for (const auto& [scheme, name] : {std::pair{ColorScheme::light, "light"}, std::pair{ColorScheme::dark, "dark"}}) {
        SCOPED_TRACE(name);
        QWidget window;
        FormwellStyle::applyColorScheme(window, scheme);
        auto* column = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea;
        auto* content = new QWidget;
        // Far taller than the 300-high area, so the vertical handle is shorter than its track and
        // both can be measured. At 200 wide it fits beside the bar, so no horizontal one is
        // needed.
        content->setMinimumSize(200, 2000);
        scroll->setWidget(content);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setFixedSize(240, 300);
        column->addWidget(scroll);
        window.show();
        platform::ui::testing::saveScreenshot(window, std::string("scroll-bar-") + name);
        const auto bars = platform::ui::testing::measureScrollBars(window);
        // Exactly the vertical bar; the check also guards front().
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_GE(bars.front().handle, 3);
        // Contrast runs from 1 for equal colours, so below 1.3 the track all but merges with the
        // window.
        EXPECT_LT(bars.front().track, 1.3);
    }
}

}  // namespace

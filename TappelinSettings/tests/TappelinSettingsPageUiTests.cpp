#include "TappelinSettingsWidgetFixture.h"

#include "PageParts.h"

#include <keyvarn/controls/GlassButton.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>
#include <tappelin/ScaleContainer.h>

#include <platform/ui/CleanSlider.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/Switch.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace tappelinsettings::testing {
namespace {

using mirelunestorage::StorageKeys;
using Page = TappelinSettingsPage;

constexpr const char* captureFlag = "Keyvarn.HotkeyCaptureInProgress";

class TappelinSettingsPageUiTest : public ::testing::Test, protected TappelinSettingsWidgetFixture {
protected:
    void click(QWidget* target) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }
    // Long enough for the dots' spring to come to rest.
    void settleAnimations() {
        for (int frame = 0; frame < 120; ++frame) settle(1.0 / 60);
    }
    bool capturing() { return defaults().boolValue(captureFlag).value_or(false); }
    void startRecording() {
        auto* field = widget().shortcutField();
        click(field->keycapArea() ? field->keycapArea() : static_cast<QWidget*>(field->assignButton()));
        ASSERT_TRUE(eventually([&] { return widget().recorderView() && QApplication::focusWidget() == widget().recorderView(); }));
    }
    void pressControlK() {
        QTest::keyClick(widget().recorderView(), Qt::Key_K, Qt::ControlModifier);
        settle();
    }
};

TEST_F(TappelinSettingsPageUiTest, HaloDotClicksStorePostAndMoveTheEnlargement) {
    auto& page = widget();
    settleAnimations();
    EXPECT_DOUBLE_EQ(page.haloDot("cyan")->scale(), 1.12);
    EXPECT_EQ(page.haloDot("cyan")->toolTip(), "Cyan key halo");
    EXPECT_TRUE(page.haloDot("cyan")->dot().isSelected());

    click(page.haloDot("blue"));
    EXPECT_EQ(StorageKeys.keyboardHaloColor.read(defaults()), "blue");
    EXPECT_EQ(spy_.posts, (std::vector<std::string>{"SiriRemoteKeyboardHaloColorChanged"}));
    EXPECT_TRUE(page.haloDot("blue")->dot().isSelected());
    EXPECT_FALSE(page.haloDot("cyan")->dot().isSelected());
    settle(0.05);
    EXPECT_GT(page.haloDot("blue")->scale(), 1.0) << "it grows with the spring";
    EXPECT_LT(page.haloDot("blue")->scale(), 1.2);
    settleAnimations();
    EXPECT_NEAR(page.haloDot("blue")->scale(), 1.12, 1e-3);
    EXPECT_NEAR(page.haloDot("cyan")->scale(), 1.0, 1e-3);

    click(page.haloDot("blue"));
    EXPECT_EQ(spy_.posts.size(), 2u) << "the selected dot clicked again posts again";
    EXPECT_EQ(StorageKeys.keyboardHaloColor.read(defaults()), "blue");
    settleAnimations();
    EXPECT_NEAR(page.haloDot("blue")->scale(), 1.12, 1e-3);

    const int first = page.haloDot("yellow")->geometry().right();
    EXPECT_EQ(page.haloDot("green")->geometry().left() - first - 1, static_cast<int>(Page::dotSpacing));
}

TEST_F(TappelinSettingsPageUiTest, ThemeGlowAndAnimationControls) {
    auto& page = widget();
    EXPECT_TRUE(page.themeButton("system")->isSelected());
    click(page.themeButton("light"));
    EXPECT_TRUE(page.themeButton("light")->isSelected());
    EXPECT_FALSE(page.themeButton("system")->isSelected());
    EXPECT_EQ(StorageKeys.keyboardTheme.read(defaults()), "light");

    for (QAbstractButton* toggle : {page.touchGlowSwitch(), page.animationsSwitch(), page.keyPressBurstSwitch(), page.soundSwitch(), page.typingSwitch()})
        EXPECT_NE(dynamic_cast<platform::ui::Switch*>(toggle), nullptr) << "the kit's switch, as on the overlay page";
    EXPECT_TRUE(page.touchGlowSwitch()->isChecked());
    click(page.touchGlowSwitch());
    EXPECT_FALSE(StorageKeys.showTouchGlow.read(defaults()));
    click(page.touchGlowSwitch());
    EXPECT_TRUE(StorageKeys.showTouchGlow.read(defaults()));
    EXPECT_TRUE(page.keyPressBurstSwitch()->isChecked());

    click(page.animationsSwitch());
    EXPECT_EQ(model().writes(), (std::vector<std::string>{"setKeyboardAnimationsEnabled false"}));
    EXPECT_EQ(spy_.posts, (std::vector<std::string>{"SiriRemoteKeyboardThemeChanged", "SiriRemoteKeyboardGlowChanged",
                                                    "SiriRemoteKeyboardGlowChanged"}));
    model().keyboard().script([](auto& state) { state.isKeyboardAnimationsEnabled = true; });
    settle();
    EXPECT_TRUE(page.animationsSwitch()->isChecked()) << "the switch follows the model";
}

TEST_F(TappelinSettingsPageUiTest, LabelsFollowTheModelAndBreachesHideThem) {
    auto& page = widget();
    EXPECT_EQ(page.keyboardSizeLabel()->text(), "50%");
    EXPECT_EQ(page.trackpadSpeedLabel()->text(), "150%");
    click(page.resetTrackpadSpeedButton());
    EXPECT_EQ(model().writes(), (std::vector<std::string>{"setKeyboardTrackpadSpeed 1.5"}));
    EXPECT_EQ(page.resetTrackpadSpeedButton()->toolTip(), "Reset to the standard speed");

    model().script([](auto& values) { values.maxKeyboardWidth = 200; });
    settle();
    EXPECT_TRUE(page.keyboardSizeLabel()->isHidden());
    EXPECT_FALSE(page.keyboardSizeSlider()->isEnabled());
    model().script([](auto& values) {
        values.maxKeyboardWidth = 1080;
        values.keyboardWidth = std::numeric_limits<double>::quiet_NaN();
    });
    settle();
    EXPECT_TRUE(page.keyboardSizeLabel()->isHidden());
    EXPECT_TRUE(page.keyboardSizeSlider()->isEnabled());
    model().script([](auto& values) { values.keyboardWidth = 1080; });
    settle();
    EXPECT_EQ(page.keyboardSizeLabel()->text(), "100%");
    page.keyboardSizeSlider()->setValue(350);
    EXPECT_EQ(model().writes().back(), "updateKeyboardWidth 350");
    EXPECT_EQ(page.keyboardSizeLabel()->text(), "0%");
}

TEST_F(TappelinSettingsPageUiTest, SoundAndTypingRowsShowTheirControlsWhileOn) {
    auto& page = widget();
    EXPECT_TRUE(page.soundPicker()->isVisible());
    click(page.soundSwitch());
    EXPECT_FALSE(page.soundPicker()->isVisible());
    EXPECT_FALSE(StorageKeys.keyboardSoundEffectsEnabled.read(defaults()));
    click(page.soundSwitch());
    EXPECT_TRUE(page.soundPicker()->isVisible());
    EXPECT_EQ(page.soundPicker()->currentText(), "Sound 1");
    EXPECT_TRUE(sounds_.played().empty());
    EXPECT_EQ(page.soundPicker()->width(), static_cast<int>(Page::soundPickerWidth));

    EXPECT_FALSE(page.typingSpeed()->isVisible());
    click(page.typingSwitch());
    EXPECT_TRUE(page.typingSpeed()->isVisible());
    EXPECT_EQ(page.typingSpeedLabel()->text(), "100%");
    EXPECT_EQ(page.typingSpeedSlider()->width(), static_cast<int>(Page::typingSliderWidth));
    click(page.typingSwitch());
    EXPECT_FALSE(page.typingSpeed()->isVisible());
}

TEST_F(TappelinSettingsPageUiTest, ThirdSoundStoresAndPreviewsOnce) {
    auto& page = widget();
    page.soundPicker()->setFocus();
    QTest::keyClick(page.soundPicker(), Qt::Key_Down);
    QTest::keyClick(page.soundPicker(), Qt::Key_Down);
    settle();
    EXPECT_EQ(StorageKeys.keyboardSoundEffect.read(defaults()), 3);
    ASSERT_EQ(sounds_.played().size(), 2u) << "each change previews its sound";
    EXPECT_EQ(sounds_.played().back().filename(), "keyboard_3.wav");
}

TEST_F(TappelinSettingsPageUiTest, ToggleShortcutRecordedWithKeys) {
    enum class Finish { confirm, cancel, escape };
    struct Case {
        const char* name;
        Finish finish;
        bool stored;
        int posts;
    };
    const Case cases[] = {
        {"confirm", Finish::confirm, true, 1},
        {"cancel", Finish::cancel, false, 0},
        {"Escape while pending", Finish::escape, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeWidget();
        StorageKeys.tappelinToggleShortcut.reset(defaults());
        spy_.posts.clear();
        auto& page = widget();
        EXPECT_FALSE(capturing());
        startRecording();
        EXPECT_TRUE(capturing()) << "the recorder marks the capture";
        pressControlK();
        EXPECT_TRUE(page.page().isPendingConfirmation());
        ASSERT_TRUE(page.shortcutField()->field().hotkey);
        if (c.finish == Finish::confirm) click(page.shortcutField()->confirmButton());
        if (c.finish == Finish::cancel) click(page.shortcutField()->cancelButton());
        if (c.finish == Finish::escape) {
            QTest::keyClick(window_.get(), Qt::Key_Escape);
            settle();
        }
        EXPECT_EQ(storedShortcut().has_value(), c.stored);
        if (c.stored) {
            ASSERT_TRUE(page.page().savedToggleShortcut());
            EXPECT_EQ(*storedShortcut(), storedForm(*page.page().savedToggleShortcut()));
        }
        EXPECT_EQ(static_cast<int>(spy_.posts.size()), c.posts);
        EXPECT_TRUE(eventually([&] { return page.recorderView() == nullptr; }));
        EXPECT_FALSE(capturing()) << "the flag goes with the recorder";
        EXPECT_EQ(page.shortcutField()->field().hotkey.has_value(), c.stored);
    }
}

TEST_F(TappelinSettingsPageUiTest, ClearingAndLeavingTheShortcut) {
    const auto text = storedForm(commandK);
    StorageKeys.tappelinToggleShortcut.write(base::Bytes(text.begin(), text.end()), defaults());
    auto& page = widget();
    ASSERT_NE(page.shortcutField()->clearButton(), nullptr);
    click(page.shortcutField()->clearButton());
    EXPECT_FALSE(storedShortcut());
    EXPECT_EQ(spy_.posts, (std::vector<std::string>{"SiriRemoteKeyboardToggleShortcutChanged"}));
    EXPECT_NE(page.shortcutField()->assignButton(), nullptr);

    startRecording();
    pressControlK();
    closeWidget();
    EXPECT_FALSE(storedShortcut()) << "a page closed while pending stores nothing";
    EXPECT_EQ(spy_.posts.size(), 1u);
    EXPECT_FALSE(capturing());
}

TEST_F(TappelinSettingsPageUiTest, ThePreviewKeepsItsFrameAndTheRowsTheirSkeleton) {
    for (const int width : {600, 1600}) {
        closeWidget();
        auto& page = widget(width, 1000);
        EXPECT_EQ(page.preview()->size(), QSize(350, 144)) << width;
        EXPECT_NEAR(page.preview()->currentScale(), 350.0 / 715, 1e-9);
        EXPECT_EQ(page.preview()->geometry().left(), (page.width() - 350) / 2) << "centred";
        ASSERT_EQ(page.rowDividers().size(), 8u);
        for (QWidget* divider : page.rowDividers()) EXPECT_EQ(divider->layout()->contentsMargins().left(), 18);
        EXPECT_EQ(page.shortcutField()->field().controlWidth, 220);
        EXPECT_EQ(page.keyboardSizeSlider()->width(), 160);
        EXPECT_EQ(page.keyboardSizeLabel()->width(), 38);
    }
}

}  // namespace
}  // namespace tappelinsettings::testing

/*
 * One PermissionGuidancePanel is taken through both privacy panes in turn: guide() shows its
 * widget, the widget is inspected, and a click on its button hides it again.
 */
#include <prefalda/PermissionGuidancePanel.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <filesystem>

namespace {

using namespace prefalda;

TEST(PermissionGuidancePanelUiTest, ShowsBesideTheAnchorWithoutTakingTheFocusAndCloses) {
    platform::ui::testing::ensureWidgetApplication();
    PermissionGuidancePanel panel({{"/opt/mirelune/bin/mirelune"}});
    EXPECT_EQ(panel.configuration().applications, std::vector<std::string>{"/opt/mirelune/bin/mirelune"});
    // Constructing the panel creates no widget; there is one to look at only after the first
    // guide().
    EXPECT_EQ(panel.panel(), nullptr);
    for (const auto pane : {PrivacyPane::accessibility, PrivacyPane::microphone}) {
        panel.guide(pane, {"/opt/mirelune/bin/mirelune"}, QRectF(100, 200, 32, 32));
        QWidget* shown = panel.panel();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        // The widget lines up with the anchor's left edge and sits below it: the anchor ends at
        // 200 + 32 = 232, and 8 more gives 240.
        EXPECT_EQ(shown->pos(), QPoint(100, 240));
        EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        const QString text = shown->findChild<QLabel*>()->text();
        EXPECT_TRUE(text.contains("mirelune")) << text.toStdString();
        EXPECT_TRUE(text.contains(pane == PrivacyPane::accessibility ? "XTEST" : "sound settings")) << text.toStdString();
        EXPECT_TRUE(std::filesystem::exists(platform::ui::testing::saveScreenshot(
            *shown, pane == PrivacyPane::accessibility ? "accessibility" : "microphone")));
        // The click hides the widget but must not destroy it, as shown is still read afterwards.
        shown->findChild<QPushButton*>()->click();
        EXPECT_FALSE(shown->isVisible());
    }
}

}  // namespace

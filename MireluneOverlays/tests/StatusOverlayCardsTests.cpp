#include <mireluneoverlays/ConfirmationActionLine.h>
#include <mireluneoverlays/SonatraStatusOverlayContent.h>
#include <mireluneoverlays/StatusOverlayCardViews.h>
#include <mireluneoverlays/StatusOverlayBackground.h>
#include <mireluneoverlays/StatusOverlayCards.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::StatusOverlayCards;
using keelbase::VoiceCaptureStage;

const base::UUID cardRequest = base::UUID::random();
platform::ui::Screen cardScreen() { return {{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}, 32, 656, 656, 2}; }

class StatusOverlayCardsTest : public ::testing::Test {
protected:
    SonatraStatusOverlayContent content(VoiceCaptureStage stage) { return SonatraStatusOverlayContent(model, cardScreen(), {.stage = std::move(stage)}); }
    static std::vector<std::string> titles(const ConsoleCardLayout& layout) {
        std::vector<std::string> result;
        for (const auto& row : layout.buttons) result.push_back(row.look.title);
        return result;
    }

    platform::ui::testing::FakeTextMeasurer measurer{7};
    VoiceCaptureOverlayModel model;
};

TEST_F(StatusOverlayCardsTest, ConsoleButtonRowsByStateAndTerminal) {
    using Titles = std::vector<std::string>;
    struct Case {
        const char* name;
        VoiceCaptureStage stage;
        std::optional<std::string> terminal;
        Titles titles;
        bool countdown;
    };
    const Case cases[] = {
        {"running", VoiceCaptureStage::automationRunning(cardRequest), std::nullopt, {"Details", "Cancel"}, false},
        {"running with a terminal", VoiceCaptureStage::automationRunning(cardRequest), "out", {"Cancel"}, false},
        {"completed", VoiceCaptureStage::automationCompleted(cardRequest), std::nullopt, {"Details", "Copy Result", "Done"}, true},
        {"completed with a terminal", VoiceCaptureStage::automationCompleted(cardRequest), "out", {"Copy Result", "Done"}, true},
    };
    for (const Case& c : cases) {
        model.set_terminalContent(c.terminal ? std::optional(VoiceCaptureOverlayTerminalContent{*c.terminal}) : std::nullopt);
        const auto layout = consoleCard(content(c.stage));
        EXPECT_EQ(titles(layout), c.titles) << c.name;
        EXPECT_EQ(layout.showsCountdown, c.countdown) << c.name;
        EXPECT_EQ(layout.showsDetailsPane, c.terminal.has_value()) << c.name;
    }
    model.set_terminalContent(std::nullopt);
    model.set_isAutomationConsoleDetailsExpanded(true);
    const auto expanded = consoleCard(content(VoiceCaptureStage::automationRunning(cardRequest)));
    EXPECT_EQ(expanded.buttons.front().look.title, "Hide Details");
    EXPECT_TRUE(expanded.showsDetailsPane);
    EXPECT_FALSE(expanded.showsTerminal);  // no provider: the transcript shows

    const auto completed = consoleCard(content(VoiceCaptureStage::automationCompleted(cardRequest)));
    EXPECT_TRUE(completed.buttons[1].look.isDisabled);  // no terminal: nothing to copy
    model.set_terminalContent(VoiceCaptureOverlayTerminalContent{"\n\n"});
    EXPECT_TRUE(consoleCard(content(VoiceCaptureStage::automationCompleted(cardRequest))).buttons[0].look.isDisabled);
    model.set_terminalContent(VoiceCaptureOverlayTerminalContent{"done"});
    const auto copyable = consoleCard(content(VoiceCaptureStage::automationCompleted(cardRequest))).buttons[0].look;
    EXPECT_FALSE(copyable.isDisabled);
    EXPECT_EQ(copyable.reservedTitle, "Copy Result");
    EXPECT_EQ(copyable.systemImage, "doc.on.doc");
}

TEST_F(StatusOverlayCardsTest, CopyingPutsTheUntrimmedTextAndARefusalKeepsTheTitle) {
    platform::testing::InMemoryPasteboard pasteboard;
    auto completed = content(VoiceCaptureStage::automationCompleted(cardRequest));
    model.set_terminalContent(VoiceCaptureOverlayTerminalContent{" \n "});
    EXPECT_FALSE(copyTerminalResult(completed, pasteboard));
    EXPECT_EQ(pasteboard.clearCount(), 0);

    model.set_terminalContent(VoiceCaptureOverlayTerminalContent{"  total 0\n"});
    pasteboard.setRefusesText(true);
    EXPECT_FALSE(copyTerminalResult(completed, pasteboard));
    EXPECT_EQ(consoleCard(completed).buttons[0].look.title, "Copy Result");

    pasteboard.setRefusesText(false);
    EXPECT_TRUE(copyTerminalResult(completed, pasteboard));
    EXPECT_EQ(pasteboard.contents(), "  total 0\n");
    completed.setDidCopyTerminalResult(true);
    const auto copied = consoleCard(completed).buttons[0].look;
    EXPECT_EQ(copied.title, "Copied");
    EXPECT_EQ(copied.systemImage, "checkmark.circle.fill");
    EXPECT_TRUE(copied.systemImageColor.has_value());
}

TEST_F(StatusOverlayCardsTest, ASuccessMessageReplacesTheConsoleAndFontsFollowThePanelSize) {
    model.set_automationSuccessMessage(std::string("All done"));
    for (const auto& stage : {VoiceCaptureStage::automationRunning(cardRequest), VoiceCaptureStage::automationCompleted(cardRequest)}) {
        const auto layout = consoleCard(content(stage));
        EXPECT_TRUE(layout.showsSuccessOnly);
        EXPECT_TRUE(layout.buttons.empty());
        EXPECT_FALSE(layout.showsCountdown);
    }
    struct Case {
        double panelFontSize, title, terminal;
    };
    for (const Case c : {Case{8, 12, 9}, Case{13, 14, 11}, Case{16, 17, 14}}) {
        model.set_panelFontSize(c.panelFontSize);
        const auto layout = consoleCard(content(VoiceCaptureStage::automationRunning(cardRequest)));
        EXPECT_EQ(layout.titleFontSize, c.title) << c.panelFontSize;
        EXPECT_EQ(layout.terminalFontSize, c.terminal) << c.panelFontSize;
    }
}

TEST_F(StatusOverlayCardsTest, StatusCardSizesAndLineLimits) {
    EXPECT_EQ(statusCard(true, false, 32), (StatusCardLayout{{280, 120}, 4, 40}));
    EXPECT_EQ(statusCard(true, true, 37), (StatusCardLayout{{340, 190}, 4, 45}));
    EXPECT_EQ(statusCard(false, false, 32), (StatusCardLayout{{240, 0}, 7, 14}));
    EXPECT_EQ(statusCard(false, true, 32), (StatusCardLayout{{300, 0}, 7, 14}));
}

TEST_F(StatusOverlayCardsTest, ConfirmationLinesAndSizesByLook) {
    VoiceCaptureOverlayStrings strings = VoiceCaptureOverlayStrings::empty();
    strings.confirmButton = "Run";
    strings.cancelButton = "Stop";
    strings.confirmCenterButtonHint = "Press centre to run";
    strings.cancelBackButtonHint = "Press back to stop";
    model.set_strings(strings);
    model.set_panelFontSize(8);
    const auto awaiting = VoiceCaptureStage::awaitingAutomationConfirmation(cardRequest);

    const auto bare = confirmationCard(content(awaiting));
    EXPECT_FALSE(bare.showsMethod || bare.showsModelProvider || bare.showsWarning);
    EXPECT_EQ(bare.titleSize, 11.5);
    EXPECT_EQ(bare.shieldSize, 14.5);
    EXPECT_EQ(bare.confirmText, "Press centre to run");

    model.set_pendingAutomationSummary(VoiceCaptureOverlayAutomationSummary{"x", std::nullopt, "Script", std::string("Model"), std::string("Unsure")});
    const auto standard = confirmationCard(content(awaiting));
    EXPECT_TRUE(standard.showsMethod && standard.showsModelProvider && standard.showsWarning && standard.showsBody);
    model.set_overlayStyle("dynamicIsland");
    const auto island = confirmationCard(content(awaiting));
    EXPECT_TRUE(island.showsMethod && island.showsWarning);
    EXPECT_FALSE(island.showsModelProvider || island.showsBody);
    EXPECT_EQ(island.titleSize, 10.5);
    EXPECT_EQ(island.detailSize, 9);
    EXPECT_EQ(island.actionSize, 9.5);
    EXPECT_EQ(island.cancelText, "Stop");
    EXPECT_EQ(island.frame.height, 180);
}

TEST(StatusOverlayCardsUiTest, EachConfirmationLineCallsItsCallbackOnce) {
    platform::ui::testing::ensureWidgetApplication();
    VoiceCaptureOverlayModel model;
    int confirms = 0, cancels = 0;
    model.set_confirmAutomation([&] { ++confirms; });
    model.set_cancelAutomation([&] { ++cancels; });
    model.set_pendingAutomationSummary(VoiceCaptureOverlayAutomationSummary{"Open the report"});
    for (const std::string style : {"top", "dynamicIsland"}) {
        model.set_overlayStyle(style);
        SonatraStatusOverlayContent content(model, cardScreen(), {.stage = VoiceCaptureStage::awaitingAutomationConfirmation(cardRequest)});
        AutomationConfirmationCardView card(content);
        card.resize(card.sizeHint());
        card.show();
        const auto lines = card.findChildren<ConfirmationActionLine*>();
        ASSERT_EQ(lines.size(), 2) << style;
        QTest::mouseClick(lines[1], Qt::LeftButton);
        EXPECT_EQ(cancels, 1) << style;
        EXPECT_EQ(confirms, 0) << style;
        QTest::mouseClick(lines[0], Qt::LeftButton);
        EXPECT_EQ(confirms, 1) << style;
        confirms = cancels = 0;
    }
}

// The result card's symbol, its backdrop and its text column each keep their own place, in both
// looks: the standard card stands inside its shadow room with the symbol centred at its top, the
// island's symbol, with its glow, sits in the lower trailing corner.
TEST(StatusOverlayCardsUiTest, TheResultSymbolBackdropAndTextsKeepTheirPlaces) {
    platform::ui::testing::ensureWidgetApplication();
    VoiceCaptureOverlayModel model;
    struct Case {
        const char* style;
        int shadowRoom;
        std::function<QRect(QRect card)> symbol;
    };
    const Case cases[] = {
        {"top", 24, [](QRect card) { return QRect(card.center().x() - 10, card.top() + 14, 20, 20); }},
        {"dynamicIsland", 0, [](QRect card) { return QRect(card.right() + 1 - 16 - 21, card.bottom() + 1 - 12 - 21, 24, 24); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        model.set_overlayStyle(c.style);
        const SonatraStatusOverlayContent content(model, cardScreen(), {.stage = VoiceCaptureStage::automationCompleted(cardRequest)});
        StatusCardView card(content, "checkmark.circle.fill", "Cancelled", std::string("The test was cancelled."), Qt::green);
        card.resize(card.sizeHint());
        card.show();
        card.resize(card.sizeHint() + QSize(0, 10));
        const QRect inner = card.rect().adjusted(c.shadowRoom, c.shadowRoom, -c.shadowRoom, -c.shadowRoom);
        std::vector<QWidget*> symbols;
        for (auto* child : card.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (dynamic_cast<StatusOverlayBackground*>(child) || child->layout())
                EXPECT_EQ(child->geometry(), inner) << "the backdrop and the text column cover the card";
            else
                symbols.push_back(child);
        }
        ASSERT_EQ(symbols.size(), 1u);
        EXPECT_EQ(symbols[0]->geometry(), c.symbol(inner));
    }
}

}  // namespace

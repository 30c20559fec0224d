/*
 * Works the settings window as a user does, with mouse clicks on the sidebar, the splitter and the
 * toolbar, and checks the page, the title line, the buttons and the reported screens that follow.
 * Most tests go through clickRow(), which finds a section's row, clicks it and settles, and then
 * read the widgets and the view model. The helpers call view() themselves and so may be what
 * creates the window; a test that needs a deep link has to ask for it before using them.
 */
#include "SettingsWindowFixture.h"

#include <padquillsettings/AddAppProfileDialog.h>
#include <padquillsettings/PadquillSettingsPageWidget.h>
#include <prefalda/AboutSettingsPage.h>
#include <prefalda/GeneralSettingsPageWidget.h>
#include <sonatrasettings/SonatraSettingsContainer.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>
#include <tappelinsettings/TappelinSettingsPageWidget.h>

#include <platform/testing/NotificationSpy.h>
#include <platform/ui/SettingsLayout.h>

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirelunesettings::testing {
namespace {

using S = SettingsSection;

class SettingsWindowUiTest : public ::testing::Test, protected SettingsWindowFixture {
protected:
    // Finds a row by the section number it holds under Qt::UserRole. Headers hold none, and the
    // isValid() check keeps them out: toInt() on an empty variant gives 0, which would match
    // whichever section is numbered 0. The result is null for a section without a row, such as
    // history while it is switched off.
    QListWidgetItem* row(S section) {
        for (int index = 0; index < view().sidebar()->count(); ++index) {
            auto* item = view().sidebar()->item(index);
            if (item->data(Qt::UserRole).isValid() && item->data(Qt::UserRole).toInt() == static_cast<int>(section)) return item;
        }
        return nullptr;
    }
    // Item rectangles are in the viewport's coordinates, so the click is sent to the viewport and
    // not to the list. The fatal assertion leaves only this helper; the calling test runs on after
    // it.
    void clickRow(S section) {
        auto* item = row(section);
        ASSERT_NE(item, nullptr);
        const QRect area = view().sidebar()->visualItemRect(item);
        QTest::mouseClick(view().sidebar()->viewport(), Qt::LeftButton, {}, area.center());
        settle();
    }
    int sidebarWidth() { return view().splitter()->sizes().at(0); }
    void dragSplitter(int dx) {
        // Handle 1 lies between the first and the second pane; QSplitter keeps handle 0 hidden.
        QSplitterHandle* handle = view().splitter()->handle(1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Built by hand so that it names the left button as held, since a splitter handle ignores
        // a move without it. The global position is given too, because the handle itself moves
        // during the drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)), handle->mapToGlobal(QPointF(start + QPoint(dx, 0))),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(dx, 0));
        settle();
    }
};

TEST_F(SettingsWindowUiTest, EverySectionShowsItsPage) {
    struct Case {
        S section;
        std::function<bool(QWidget*)> isPage;
    };
    const Case cases[] = {
        {S::general, [](QWidget* page) { return dynamic_cast<prefalda::GeneralSettingsPageWidget*>(page) != nullptr; }},
        {S::siriRemote, [](QWidget* page) { return dynamic_cast<padquillsettings::PadquillSettingsPageWidget*>(page) != nullptr; }},
        {S::tappelin,
         [](QWidget* page) {
             // This page sits inside a scroll area, unlike the other three, where the page is the
             // expected widget itself. So the cast is to the scroll area and the page is looked up
             // among its children.
             auto* scroll = dynamic_cast<platform::ui::SettingsScrollContent*>(page);
             return scroll && scroll->findChild<tappelinsettings::TappelinSettingsPageWidget*>() &&
                    scroll->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
         }},
        {S::about, [](QWidget* page) { return dynamic_cast<prefalda::AboutSettingsPage*>(page) != nullptr; }},
    };
    for (const auto& c : cases) {
        clickRow(c.section);
        EXPECT_EQ(view().viewModel().selectedSection(), c.section);
        EXPECT_TRUE(c.isPage(view().page())) << SettingsAnalyticsScreen{c.section}.screenName();
    }
    for (const auto section : {S::recognitionModels, S::dictation, S::polish, S::overlay, S::history, S::stats, S::aiProviders, S::aiAutomation}) {
        clickRow(section);
        auto* container = dynamic_cast<sonatrasettings::SonatraSettingsContainer*>(view().page());
        ASSERT_NE(container, nullptr) << SettingsAnalyticsScreen{section}.screenName();
        // The eight voice sections share one container type, so the cast alone would not show that
        // the right page is open; the container's own section does.
        EXPECT_EQ(container->section(), SettingsSections::sonatraSettingsSection(section));
    }
    // General is shown from the start, so its click in the first loop changes nothing. That leaves
    // one report on appear, three from the rest of the table and eight from the voice sections,
    // twelve in all.
    EXPECT_EQ(screens_.front(), "settings_general");
    EXPECT_EQ(screens_.size(), 1 + 11u) << "one report on appear, one per change";
}

TEST_F(SettingsWindowUiTest, ThePagesOtherThanVoiceAreMadeAnew) {
    clickRow(S::tappelin);
    // A QPointer becomes null when its object is destroyed. That shows the old page is gone, even
    // if the new one were to get the same address.
    QPointer<QWidget> first = view().page();
    clickRow(S::general);
    clickRow(S::tappelin);
    EXPECT_TRUE(first.isNull());
    clickRow(S::polish);
    QPointer<QWidget> voice = view().page();
    clickRow(S::aiProviders);
    // Had the container been replaced and deleted, voice would be null here and the comparison
    // would fail.
    EXPECT_EQ(view().page(), voice.data()) << "the voice pages keep one container and its drafts";
}

TEST_F(SettingsWindowUiTest, HeadersCannotBeSelectedAndTheSelectionStays) {
    for (int index = 0; index < view().sidebar()->count(); ++index) {
        auto* item = view().sidebar()->item(index);
        // Rows that hold a section are passed over, so only headers are clicked. General is
        // selected at the start and has to survive each click.
        if (item->data(Qt::UserRole).isValid()) continue;
        QTest::mouseClick(view().sidebar()->viewport(), Qt::LeftButton, {}, view().sidebar()->visualItemRect(item).center());
        settle();
        EXPECT_EQ(view().viewModel().selectedSection(), S::general) << item->text().toStdString();
        EXPECT_EQ(view().sidebar()->selectedItems().size(), 1);
    }
    // Four pixels above the viewport's lower edge. The point tests the empty area only as long as
    // the last row ends above it.
    QTest::mouseClick(view().sidebar()->viewport(), Qt::LeftButton, {}, QPoint(20, view().sidebar()->viewport()->height() - 4));
    settle();
    EXPECT_EQ(view().sidebar()->selectedItems().size(), 1) << "a click below the rows keeps the selection";
}

TEST_F(SettingsWindowUiTest, TheHistoryGroupComesAndGoes) {
    // Stats is opened first so that switching history off removes the very row that is selected,
    // which forces the move to general.
    clickRow(S::stats);
    prefalda_.script([](auto& values) { values.voiceOperationHistoryEnabled = false; });
    settle();
    EXPECT_EQ(view().viewModel().selectedSection(), S::general);
    EXPECT_EQ(row(S::history), nullptr);
    EXPECT_EQ(screens_.back(), "settings_general");
    prefalda_.script([](auto& values) { values.voiceOperationHistoryEnabled = true; });
    settle();
    EXPECT_NE(row(S::stats), nullptr);
    // The returning rows do not take the selection back: it stays on general, though stats was
    // open before.
    EXPECT_TRUE(row(S::general)->isSelected());
}

TEST_F(SettingsWindowUiTest, ToolbarFollowsTheDelayAndTheSection) {
    auto& window = view();
    // Making the window has moved the clock by one millisecond only, so the delay is still
    // running. isHidden() reads the button's own state, whatever its parents show.
    EXPECT_TRUE(window.reviewPermissionsButton()->isHidden());
    EXPECT_TRUE(window.setupAssistantButton()->isHidden());
    settle(0.05);
    EXPECT_FALSE(window.reviewPermissionsButton()->isHidden());
    EXPECT_FALSE(window.setupAssistantButton()->isHidden());
    EXPECT_EQ(window.productLabel()->text(), "Mirelune");
    EXPECT_TRUE(window.productLabel()->font().bold());
    EXPECT_TRUE(window.debuggerButton()->isHidden());

    // The spy has to exist before the click it is to count.
    platform::testing::NotificationSpy debugger({SettingsViewModel::showSonatraDebuggerNotification});
    clickRow(S::dictation);
    EXPECT_TRUE(window.reviewPermissionsButton()->isHidden());
    ASSERT_FALSE(window.debuggerButton()->isHidden());
    EXPECT_FALSE(window.debuggerButton()->toolTip().isEmpty());
    QTest::mouseClick(window.debuggerButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(debugger.posts.size(), 1u);
    platform::testing::NotificationSpy modelDebugger({sonatrasettings::AIProvidersSettingsPageModel::showModelDebuggerNotification});
    ASSERT_NE(window.debuggerButton()->menu(), nullptr);
    const auto entries = window.debuggerButton()->menu()->actions();
    ASSERT_EQ(entries.size(), 2) << "the speech debugger and the model debugger";
    // The first entry posts the same notification as a click on the button, so that spy goes from
    // 1 to 2. The second entry reaches only the model debugger's spy.
    entries[0]->trigger();
    entries[1]->trigger();
    settle();
    EXPECT_EQ(debugger.posts.size(), 2u);
    EXPECT_EQ(modelDebugger.posts.size(), 1u);
    EXPECT_EQ(entries[1]->text(), "AI Provider Model Debugger");

    clickRow(S::siriRemote);
    EXPECT_TRUE(window.debuggerButton()->isHidden());
    EXPECT_EQ(window.pageToolbarItems().size(), 2u) << "the bindings page's own items";
    // Leaving the bindings page has to take its two items out of the toolbar again.
    clickRow(S::about);
    EXPECT_TRUE(window.pageToolbarItems().empty());
}

TEST_F(SettingsWindowUiTest, TitleLineNamesTheSection) {
    clickRow(S::recognitionModels);
    // The view model has no navigation title for this section, and the window then has no title
    // line at all, not an empty one. Tests must check for null before using it.
    EXPECT_EQ(view().titleLine(), nullptr);
    clickRow(S::overlay);
    ASSERT_NE(view().titleLine(), nullptr);
    EXPECT_EQ(view().titleLine()->text().toStdString(), SettingsSections::title(S::overlay));
    EXPECT_EQ(view().titleLine()->accessibleName(), view().titleLine()->text());
    EXPECT_EQ(view().windowTitle(), QString()) << "the window's title is the program's, not the section's";
}

// The title line names the stats page; the page's toolbar holds only its range picker.
TEST_F(SettingsWindowUiTest, TheStatsPageIsNamedOnce) {
    clickRow(S::stats);
    const auto title = QString::fromStdString(SettingsSections::title(S::stats));
    const auto labels = view().findChildren<QLabel*>();
    // Searches the whole window, the page included, so a heading with the same words on the page
    // would make the count 2. The sidebar's row is a list item and no label, so it does not count.
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [&](QLabel* label) { return label->isVisible() && label->text() == title; }), 1);
    ASSERT_NE(view().titleLine(), nullptr);
    EXPECT_EQ(view().titleLine()->text(), title);
}

TEST_F(SettingsWindowUiTest, TheSidebarStaysWithinItsBounds) {
    EXPECT_EQ(sidebarWidth(), 210);
    EXPECT_FALSE(view().splitter()->childrenCollapsible());
    // The drags ask for 210 - 300 = -90, then 210 + 30 = 240, then 240 + 300 = 540. The first is
    // held at 210 and the last at 260. Each starts from the width the one before left, so their
    // order matters.
    dragSplitter(-300);
    EXPECT_EQ(sidebarWidth(), 210) << "not below 210, nor shut";
    dragSplitter(30);
    EXPECT_EQ(sidebarWidth(), 240);
    dragSplitter(300);
    EXPECT_EQ(sidebarWidth(), 260) << "not above 260";
    EXPECT_GE(view().minimumWidth(), 900);
    EXPECT_GE(view().minimumHeight(), 560);
}

TEST_F(SettingsWindowUiTest, ADeepLinkOpensItsSectionFirst) {
    // The link works only in this first call, which makes the window; the calls below return that
    // same window.
    view(keelbase::SettingsDeepLink::tappelin);
    EXPECT_EQ(view().viewModel().selectedSection(), S::tappelin);
    EXPECT_TRUE(row(S::tappelin)->isSelected());
    // The linked section is the only report: general is not shown and reported first.
    EXPECT_EQ(screens_, (std::vector<std::string>{"settings_tappelin"}));
}

}  // namespace
}  // namespace mirelunesettings::testing

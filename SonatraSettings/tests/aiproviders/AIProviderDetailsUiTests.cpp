/*
 * Drives the AI provider settings page through real Qt mouse and key events and checks both what
 * it shows and what ends up stored. A test puts configurations into the fixture's store, shows the
 * page over the shared model and state, acts on its widgets, then reads the widgets, the stored
 * configuration, the credentials or the call counts. The store has to be filled before the page is
 * shown, and the helpers that reach into the page need a page to exist. Delayed work such as focus
 * changes and fades runs when a test waits or moves the clock, so an event pass usually stands
 * beside each such step.
 */
#include <sonatrasettings/aiproviders/AIProviderCustomHeaderRow.h>
#include <sonatrasettings/aiproviders/AIProviderDetailHeader.h>
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>
#include <sonatrasettings/aiproviders/AIProviderModelList.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>
#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverView.h>
#include <sonatrasettings/aiproviders/OptionKeyTrackingModifier.h>

#include "AIProvidersPageFixture.h"

#include <keelbase/settings/SonatraSettings.h>
#include <scoutlane/MoreFiltersPopoverWidget.h>

#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/TextFit.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>

namespace sonatrasettings {
namespace {

using namespace testing;
using keelbase::AIModelReference;

// The key code that holdAlt puts into the scripted set of held keys. Tests that send key events
// use Qt::Key_Alt instead, which is a separate route into the page.
constexpr std::uint16_t leftAlt = 58;

// The page shown on its own, with the keyboard, the desktop and the debugger notification
// under the test's control.
class AIProviderDetailsUiTest : public ::testing::Test, public AIProvidersPageFixture {
protected:
    // The handler does no more than count, so a test can tell that the debugger was asked for
    // without one being opened. It captures this, so the registration is kept as a member and ends
    // with the fixture.
    AIProviderDetailsUiTest() {
        auto& center = base::NotificationCenter::defaultCenter();
        debuggerRequests_ = base::ObserverRegistration(
            center, center.addObserver(AIProvidersSettingsPageModel::showModelDebuggerNotification,
                                       [this](const base::Notification&) { ++debuggerRequests; }));
    }
    // The page goes first, while the model, the state and the scripted keyboard it was built with
    // are still there. The current key state is global, so it is cleared here; otherwise a held
    // Alt would leak into the next test.
    ~AIProviderDetailsUiTest() override {
        widget.reset();
        platform::ModifierKeyState::setCurrent(nullptr);
    }
    // Builds a new page over the same model and state. The new page is constructed before the old
    // one is released, so tests that show several in a loop reset widget first to avoid two pages
    // on one model. The window is made active because Qt gives keyboard focus to widgets of the
    // active window, and the focus checks depend on it.
    AIProvidersSettingsPage& show(QSize size = {900, 700}) {
        widget = std::make_unique<AIProvidersSettingsPage>(model, state, *defaults);
        widget->resize(size);
        widget->show();
        QApplication::setActiveWindow(widget.get());
        QApplication::processEvents();
        return *widget;
    }
    // Replaces the whole key state with one that holds just Alt or nothing. No key event is sent,
    // so this stands for a key that was already down before the page could see it.
    void holdAlt(bool held) {
        platform::ModifierKeyState::setCurrent(
            std::make_shared<platform::testing::ScriptedModifierKeyState>(held ? std::set<std::uint16_t>{leftAlt} : std::set<std::uint16_t>{}));
    }
    // Both accessors dereference widget, so they are valid between show() and the next reset. They
    // look the part up anew at each call, which keeps tests from holding on to a replaced one.
    AIProviderDetailHeader& header() { return *widget->detailHeader(); }
    AIProviderModelList& list() { return *widget->modelList(); }
    // A null point means the centre of the target, so the exact point (0, 0) cannot be asked for.
    // A null target fails the test but returns from this helper alone: the calling test runs on.
    void click(QWidget* target, QPoint at = {}) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
        QApplication::processEvents();
    }
    // A click on the row of the model: on its star, or on its name.
    void clickRow(const std::string& modelID, bool onStar) {
        // Rows are found by model id at the time of the click, since favourites and searches
        // change the indexes. Headings and dividers are other alternatives of the item variant and
        // are passed over.
        auto& rows = *list().rows();
        for (std::size_t i = 0; i < rows.items().size(); ++i) {
            const auto* row = std::get_if<AIProviderModelRow>(&rows.items()[i]);
            if (!row || row->model.id != modelID) continue;
            // Cutting 60 off the left moves the centre 30 to the right, away from the star: an
            // item from 0 to 400 is clicked at 230 instead of 200.
            const QRectF area = onStar ? rows.starRect(i) : rows.itemRect(i).adjusted(60, 0, 0, 0);
            // The rectangles belong to the list's content, so the point is converted to the
            // viewport first. Nothing is scrolled here; the row has to be in view already.
            click(rows.viewport(), rows.viewportPoint(area.center()).toPoint());
            return;
        }
        FAIL() << "no row " << modelID;
    }
    // Returns a copy, so the result outlives a rebuild of the list. Empty means that no row has
    // this id at present, which is how the tests see that a search has filtered a model out.
    std::optional<AIProviderModelRow> rowOf(const std::string& modelID) {
        for (const auto& item : list().rows()->items())
            if (const auto* row = std::get_if<AIProviderModelRow>(&item); row && row->model.id == modelID) return *row;
        return std::nullopt;
    }

    // Declared before scopedWorkspace, which takes a reference to it: members are built in this
    // order and destroyed in reverse, so the reference stays good for as long as it is in use.
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace scopedWorkspace{workspace};
    // Counts over the whole test and is not reset, so checks compare it with a value taken just
    // before the click.
    int debuggerRequests = 0;
    std::unique_ptr<AIProvidersSettingsPage> widget;

private:
    base::ObserverRegistration debuggerRequests_;
};

// 25 models under five owners, all with tags.
std::vector<AIModelReference> twentyFiveModels() {
    // The ids have the form owner/owner-number, from anthropic/anthropic-0 to qwen/qwen-4. Five
    // per owner is what the tests rely on for chip counts and group sizes.
    std::vector<std::string> ids;
    for (const char* owner : {"anthropic", "google", "meta", "mistral", "qwen"})
        for (int i = 0; i < 5; ++i) ids.push_back(std::string(owner) + "/" + owner + "-" + std::to_string(i));
    return modelsNamed(ids);
}

// Both ways into the name field are covered: the name itself while no custom name is set, and the
// rename button once there is one. Return writes the text to the store, while Escape closes the
// field and leaves the stored name alone.
TEST_F(AIProviderDetailsUiTest, NameButtonRenamesReturnKeepsEscapeDrops) {
    store({configurationOf("ollama", "ollama")}, "ollama");
    show();
    EXPECT_EQ(header().nameButton()->toolTip(), "Click to set a custom name");
    click(header().nameButton());
    // A zero wait lets the deferred focus change run. Without it the focus check below would come
    // too early.
    wait(0);
    QApplication::processEvents();
    ASSERT_FALSE(header().nameField()->isHidden());
    EXPECT_TRUE(header().nameButton()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), header().nameField()) << "the field takes the focus one turn later";
    QTest::keyClicks(header().nameField(), "Lab box");
    QTest::keyClick(header().nameField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stored("ollama")->displayNameOverride, "Lab box");
    EXPECT_EQ(header().nameButton()->text(), "Lab box");
    EXPECT_EQ(header().nameButton()->toolTip(), "Click to rename");

    click(header().renameButton());
    wait(0);
    QApplication::processEvents();
    QTest::keyClicks(header().nameField(), " more");
    QTest::keyClick(header().nameField(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(header().nameField()->isHidden());
    // The field had received " more" before Escape, so an unchanged "Lab box" shows that typing by
    // itself stores nothing for this field.
    EXPECT_EQ(stored("ollama")->displayNameOverride, "Lab box");
}

// The site is opened through the scripted workspace, which records the URL instead of starting a
// browser. For a vendor without a site the button is absent, not merely hidden, so callers must
// expect a null pointer.
TEST_F(AIProviderDetailsUiTest, WebsiteButtonOnlyForVendorsWithASite) {
    store({configurationOf("lm-studio", "lm-studio"), configurationOf("C", "openai-compatible")}, "lm-studio");
    show();
    click(header().websiteButton());
    EXPECT_EQ(workspace.openedURLs, (std::vector<std::string>{"https://lmstudio.ai"}));
    select("C");
    QApplication::processEvents();
    EXPECT_EQ(header().websiteButton(), nullptr);
}

TEST_F(AIProviderDetailsUiTest, StatusLineShowsTheTestErrorInRedOverTheValidationMessage) {
    auto configuration = configurationOf("openai", "openai");
    // This failure is part of the stored configuration and is what the line shows at first. The
    // later one comes from a test run on the page and takes precedence over it.
    configuration.lastValidation = keelbase::AIProviderValidationState::failed("Invalid key", base::Date{0});
    configuration.selectedModelID = "gpt";
    store({configuration}, "openai");
    model.plantCredential(keyReference("openai"), "sk-1");
    show();
    EXPECT_EQ(header().failureLine()->text(), "Invalid key");
    EXPECT_TRUE(header().chipRow()->isHidden());
    // The reply is scripted before the click because the click starts the validation, which takes
    // its answer from here.
    model.scripts.validateAIProvider = AsyncScript<NoValue>::failing("Timed out");
    click(widget->keysSection()->testButton());
    QApplication::processEvents();
    EXPECT_EQ(header().failureLine()->text(), "Timed out");
    EXPECT_FALSE(header().failureLine()->isHidden());
    const QColor ink = header().failureLine()->palette().color(QPalette::WindowText);
    // Red has to lead both other channels by more than 60, so the check does not depend on one
    // theme's shade: (200, 40, 40) passes, while a grey of (120, 120, 120) fails.
    EXPECT_TRUE(ink.red() > ink.green() + 60 && ink.red() > ink.blue() + 60) << ink.name().toStdString() << " is not red";
}

// Alt and, where the window manager takes Alt with a click, Shift turn the refresh button into
// the model debugger's.
TEST_F(AIProviderDetailsUiTest, RefreshButtonFollowsTheRefreshAndAltOrShift) {
    store({configurationOf("ollama", "ollama")}, "ollama");
    // Set before show() so that no key press ever reaches the page; the button can know of Alt
    // only by asking for the key state when it appears.
    holdAlt(true);
    show();
    EXPECT_EQ(header().refreshSymbol(), "ladybug") << "Alt held on show is seen at once";
    EXPECT_TRUE(widget->optionKeyTracking().isMonitoring());
    // The scripted state still reports Alt as held. The release event is enough to bring the plain
    // button back, which the first case below takes as its starting point.
    QTest::keyRelease(widget.get(), Qt::Key_Alt);
    QApplication::processEvents();
    // Key_unknown stands for no key held, and an empty symbol is what the button has while a
    // refresh is running and no modifier is down.
    struct Case {
        bool refreshing;
        Qt::Key held;
        std::string symbol;
        bool enabled;
        std::string help;
    };
    // The cases share one page, so they also check the changes between states. The modifier wins
    // over a running refresh: the button is disabled in the second case, but enabled with the
    // debugger's symbol in the third.
    for (const auto& c : std::vector<Case>{{false, Qt::Key_unknown, "arrow.clockwise", true, "Refresh models list"},
                                           {true, Qt::Key_unknown, "", false, "Refresh models list"},
                                           {true, Qt::Key_Alt, "ladybug", true, "Open Model Debugger"},
                                           {false, Qt::Key_Alt, "ladybug", true, "Open Model Debugger"},
                                           {false, Qt::Key_Shift, "ladybug", true, "Open Model Debugger"}}) {
        SCOPED_TRACE(std::to_string(c.refreshing) + " " + std::to_string(c.held));
        state->setRefreshingAIProviderIDs(c.refreshing ? std::set<std::string>{"ollama"} : std::set<std::string>{});
        if (c.held != Qt::Key_unknown) QTest::keyPress(widget.get(), c.held);
        QApplication::processEvents();
        EXPECT_EQ(header().refreshSymbol(), c.symbol);
        EXPECT_EQ(header().refreshButton()->isEnabled(), c.enabled);
        EXPECT_EQ(header().refreshButton()->toolTip().toStdString(), c.help);
        if (c.held != Qt::Key_unknown) {
            const int before = debuggerRequests;
            QTest::mouseClick(header().refreshButton(), Qt::LeftButton, c.held == Qt::Key_Alt ? Qt::AltModifier : Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(debuggerRequests, before + 1);
            // Zero over the whole loop: a click with a modifier held must open the debugger
            // instead of refreshing, not do both.
            EXPECT_EQ(callCount("refreshAIProviderModels"), 0u);
            // The key is let go before the next case, which expects to start without a modifier.
            // The symbol then falls back to whatever the refresh state calls for: empty in the
            // third case, the arrow in the fourth.
            QTest::keyRelease(widget.get(), c.held);
            QApplication::processEvents();
            EXPECT_EQ(header().refreshSymbol(), c.refreshing ? "" : "arrow.clockwise");
        }
    }
    click(header().refreshButton());
    EXPECT_EQ(callCount("refreshAIProviderModels"), 1u);

    // Shift held while the key went to another window: the click itself carries it.
    const int before = debuggerRequests;
    // No key press was sent, so the page still shows the plain refresh button. The modifiers of
    // the mouse event have to decide the action by themselves.
    QTest::mouseClick(header().refreshButton(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(debuggerRequests, before + 1) << "a click that carries Shift";
    click(header().refreshButton());
    EXPECT_EQ(callCount("refreshAIProviderModels"), 2u) << "a plain click after it";
    // With a refresh running and no modifier seen, the button is in the disabled state of the
    // second case above. A click that carries Shift must still get through to the debugger.
    state->setRefreshingAIProviderIDs({"ollama"});
    QApplication::processEvents();
    QTest::mouseClick(header().refreshButton(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(debuggerRequests, before + 2) << "a click that carries Shift while the list refreshes";
    state->setRefreshingAIProviderIDs({});
    QApplication::processEvents();

    QTest::keyPress(widget.get(), Qt::Key_Alt);
    ASSERT_TRUE(widget->pageModel().view().isOptionKeyPressed);
    // Hiding the page ends the key tracking and forgets the held Alt. The release may go to
    // another window, and a remembered Alt would otherwise still be set when the page is shown
    // again.
    widget->hide();
    QApplication::processEvents();
    EXPECT_FALSE(widget->optionKeyTracking().isMonitoring());
    EXPECT_FALSE(widget->pageModel().view().isOptionKeyPressed);
}

TEST_F(AIProviderDetailsUiTest, ListOfTwentyFiveModelsWithChipsFavouritesAndSelection) {
    auto configuration = configurationOf("C", "openai-compatible");
    configuration.discoveredModels = twentyFiveModels();
    store({configuration}, "C");
    show();
    ASSERT_FALSE(list().chipBar()->isHidden());
    std::vector<std::string> labels;
    for (auto* chip : list().chips()) labels.push_back(chip->text().toStdString());
    EXPECT_EQ(labels.front(), "anthropic (5)");
    EXPECT_EQ(list().rows()->items().size(), 5u * 6 + 4) << "five groups of a heading and five rows, four dividers";

    // The popover's chips must match the current filter tags in number, and each has a count of 5,
    // as every owner has five models.
    click(list().moreFiltersButton());
    ASSERT_NE(list().moreFilters(), nullptr);
    std::vector<scoutlane::ModelFilterChip> offered = list().moreFilters()->view().chips();
    EXPECT_EQ(offered.size(), widget->pageModel().view().currentFilterTags.size());
    for (const auto& chip : offered) EXPECT_EQ(chip.count, 5) << chip.tag;
    // The popover is closed from its own side, not through the button, so the view's flag has to
    // follow the widget.
    list().moreFiltersPopover()->close();
    QApplication::processEvents();
    EXPECT_FALSE(widget->pageModel().view().isShowingMoreFiltersPopover);

    clickRow("meta/meta-2", true);
    EXPECT_EQ(stored("C")->selectedModelID, std::nullopt) << "the star does not select";
    // A group heading was at the front until now. The starred model takes its place, so the first
    // item must now be a row.
    EXPECT_TRUE(std::holds_alternative<AIProviderModelRow>(list().rows()->items().front()));
    EXPECT_EQ(std::get<AIProviderModelRow>(list().rows()->items().front()).model.id, "meta/meta-2") << "a favourite moves to the top";

    clickRow("qwen/qwen-1", false);
    EXPECT_EQ(stored("C")->selectedModelID, "qwen/qwen-1");
    EXPECT_TRUE(rowOf("qwen/qwen-1")->isSelected);
    EXPECT_FALSE(widget->keysSection()->highlightRing()->isHidden());
    // The ring is still there 0.6 s after the click and gone at 1.0 s. With a fade of 0.35 s, that
    // places the start of the fade between 0.25 s and 0.65 s.
    wait(0.6);
    QApplication::processEvents();
    EXPECT_FALSE(widget->keysSection()->highlightRing()->isHidden()) << "the ring fades out over 0.35 s";
    wait(0.4);
    EXPECT_TRUE(widget->keysSection()->highlightRing()->isHidden());

    EXPECT_TRUE(list().clearButton()->isHidden());
    // Measured while the clear button is hidden, so that the field can be seen to shrink for the
    // button and later return to exactly this width.
    const int fieldWidth = list().searchField()->width();
    list().searchField()->setFocus();
    // "qw1" is not a piece of any id. It finds qwen/qwen-1 because its characters occur there in
    // this order, while meta/meta-2 has no q at all.
    QTest::keyClicks(list().searchField(), "qw1");
    QApplication::processEvents();
    EXPECT_FALSE(list().clearButton()->isHidden());
    EXPECT_LT(list().clearButton()->width(), 24) << "the button grows in";
    wait(0.2);
    QApplication::processEvents();
    EXPECT_EQ(list().clearButton()->width(), 24);
    EXPECT_LT(list().searchField()->width(), fieldWidth) << "the field makes room";
    EXPECT_TRUE(rowOf("qwen/qwen-1"));
    EXPECT_FALSE(rowOf("meta/meta-2"));
    click(list().clearButton());
    EXPECT_TRUE(list().searchField()->text().isEmpty());
    EXPECT_FALSE(list().clearButton()->isHidden()) << "the button shrinks away";
    // The button stays visible until its shrinking has finished, so it is checked once right after
    // the click and again after the wait.
    wait(0.2);
    QApplication::processEvents();
    EXPECT_TRUE(list().clearButton()->isHidden());
    EXPECT_EQ(list().searchField()->width(), fieldWidth);
    EXPECT_TRUE(rowOf("meta/meta-2"));
}

TEST_F(AIProviderDetailsUiTest, RowsAreDrawnOnlyInView) {
    auto configuration = configurationOf("C", "openai-compatible");
    std::vector<std::string> ids;
    for (int i = 0; i < 300; ++i) ids.push_back("m" + std::to_string(i));
    configuration.discoveredModels = modelsNamed(ids);
    store({configuration}, "C");
    show();
    // repaint() paints at once instead of queueing the work, so the count read next belongs to a
    // finished paint of the current rows.
    list().rows()->viewport()->repaint();
    EXPECT_GT(list().rows()->lastPaintedRowCount(), 0u);
    // The bound is loose on purpose of layout: any number well below the 300 models shows that
    // rows out of view are skipped, whatever the exact row height.
    EXPECT_LT(list().rows()->lastPaintedRowCount(), 40u);
}

TEST_F(AIProviderDetailsUiTest, ChipsThatDoNotFitAreHiddenAndANarrowerOneStillShows) {
    auto configuration = configurationOf("C", "openai-compatible");
    std::vector<std::string> ids;
    for (const char* owner : {"aaaa", "bbbb", "cccc", "dddd", "eeeeeeeeeeeeeeeeeeee", "f"})
        for (int i = 0; i < 2; ++i) ids.push_back(std::string(owner) + "/x-" + std::to_string(i));
    configuration.discoveredModels = modelsNamed(ids);
    store({configuration}, "C");
    show();
    const auto& chips = list().chips();
    ASSERT_EQ(chips.size(), 7u) << "six owners and the shared x tag";
    std::vector<std::string> labels;
    for (auto* chip : chips) labels.push_back(chip->text().toStdString());
    ASSERT_EQ(labels[4], "eeeeeeeeeeeeeeeeeeee (2)");
    ASSERT_EQ(labels[5], "f (2)");
    // Four chips in a row have three gaps of 6 between them, which gives 18 before their widths
    // are added.
    int fourWide = 3 * 6;
    for (int i = 0; i < 4; ++i) fourWide += chips[i]->width();
    auto* area = chips.front()->parentWidget();
    // Room for the first four chips, one gap and the short sixth chip, but not for the long fifth.
    // With four chips of 60 and a sixth of 40, fourWide is 258, the area 304, and the sixth chip
    // starts at 264, where the fifth would have been.
    area->resize(fourWide + 6 + chips[5]->width(), area->height());
    EXPECT_FALSE(chips[3]->isHidden());
    EXPECT_TRUE(chips[4]->isHidden());
    EXPECT_FALSE(chips[5]->isHidden());
    EXPECT_EQ(chips[5]->x(), fourWide + 6);
    // The sixth chip ends exactly at the edge of the area, so nothing is left for the seventh.
    EXPECT_TRUE(chips[6]->isHidden());
}

// The details of a provider without models and of one with them, at the page's size: no text
// is cut, the model count chip's among them.
TEST_F(AIProviderDetailsUiTest, NoTextOfTheDetailsIsCut) {
    auto listed = configurationOf("C", "openai-compatible");
    listed.discoveredModels = twentyFiveModels();
    // Each round stores one configuration and builds a fresh page, so the second layout owes
    // nothing to the first. The expected count also shows that the chip carries its text before
    // the fit is measured.
    for (const auto& [configuration, count] : {std::pair{configurationOf("openai", "openai"), "0 models"}, std::pair{listed, "25 models"}}) {
        SCOPED_TRACE(configuration.id);
        store({configuration}, configuration.id);
        show();
        QApplication::processEvents();
        EXPECT_EQ(header().modelCountChip()->text().toStdString(), count);
        EXPECT_EQ(platform::ui::testing::cutTexts(*widget), std::vector<std::string>{});
        widget.reset();
    }
}

// Every provider of a fresh install, selected in turn on one page as a person walks the list.
TEST_F(AIProviderDetailsUiTest, NoTextIsCutForAnyProviderOfAFreshInstall) {
    const auto configurations = keelbase::SonatraSettings::defaultSettings().aiProviderConfigurations;
    store(configurations, configurations.front().id);
    show();
    for (const auto& configuration : configurations) {
        SCOPED_TRACE(configuration.id);
        // The same page is kept throughout. Widths left over from the previous provider would show
        // up here as cut text, which a new page per provider could not reveal.
        select(configuration.id);
        QApplication::processEvents();
        EXPECT_EQ(platform::ui::testing::cutTexts(*widget), std::vector<std::string>{});
    }
}

// A provider whose last check failed shows the failure where the chips go; once the failure is
// gone (a key typed, a check that passes) the chips come back whole. The failure itself, as long
// as a host's name makes it, is not cut either, however short the provider's name.
TEST_F(AIProviderDetailsUiTest, NoTextIsCutAsAFailureComesAndGoes) {
    for (const char* id : {"zai", "openai"}) {
        SCOPED_TRACE(id);
        auto configuration = configurationOf(id, id);
        configuration.lastValidation = keelbase::AIProviderValidationState::failed("Host open.bigmodel.cn not found", base::Date{0});
        store({configuration}, id);
        show();
        ASSERT_FALSE(header().failureLine()->isHidden());
        EXPECT_EQ(platform::ui::testing::cutTexts(*widget), std::vector<std::string>{}) << "with the failure";
        // The change goes through the page model while the page is on show, so the existing header
        // has to lay out its chips again in the space the failure line had taken.
        widget->pageModel().updateAIProviderConfiguration(
            id, [](auto& stored) { stored.lastValidation = keelbase::AIProviderValidationState::notValidated(); });
        QApplication::processEvents();
        EXPECT_EQ(header().modelCountChip()->text().toStdString(), "0 models");
        EXPECT_EQ(platform::ui::testing::cutTexts(*widget), std::vector<std::string>{}) << "once it is gone";
        widget.reset();
    }
}

// Each text field of a provider keeps every keystroke, Shift held for the capitals, while the
// page redraws between keystrokes: the same field, still focused, holds the whole text.
TEST_F(AIProviderDetailsUiTest, EveryFieldKeepsEachKeystrokeWhileThePageRedraws) {
    // open brings the page to the point where the field exists, and field looks it up afresh on
    // each call. The second lookup is what allows a replaced widget to be noticed.
    struct Case {
        const char* label;
        std::string selected;
        std::function<void()> open;
        std::function<QLineEdit*()> field;
    };
    const auto advanced = [this] {
        click(header().advancedSettingsButton());
        ASSERT_NE(header().advancedSettings(), nullptr);
    };
    // A provider starts here without custom headers, so the row added by the click is the first
    // one, which firstHeaderRow then returns. Calling firstHeaderRow before that would read the
    // front of an empty list.
    const auto headerRow = [this, advanced] {
        advanced();
        click(header().advancedSettings()->addHeaderButton());
    };
    const auto firstHeaderRow = [this] { return header().advancedSettings()->headerRows().front(); };
    const Case cases[] = {
        {"API key", "openai", [] {}, [this] { return widget->keysSection()->apiKeyField(); }},
        {"model id", "openai", [] {}, [this] { return widget->keysSection()->modelIDField(); }},
        {"local base URL", "ollama", [] {}, [this] { return widget->keysSection()->baseURLField(); }},
        {"display name", "C", [this] { click(header().renameButton()); }, [this] { return header().nameField(); }},
        {"advanced base URL", "anthropic", advanced, [this] { return header().advancedSettings()->baseURLField(); }},
        {"models path", "anthropic", advanced, [this] { return header().advancedSettings()->modelsPathField(); }},
        {"header name", "anthropic", headerRow, [firstHeaderRow] { return firstHeaderRow()->nameField(); }},
        {"header value", "anthropic", headerRow, [firstHeaderRow] { return firstHeaderRow()->valueField(); }},
    };
    const QString typed = "Sk-Test-123456";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All four configurations are stored again in each round, so text typed into one field
        // does not carry over to the next case.
        store({configurationOf("openai", "openai"), configurationOf("ollama", "ollama"), configurationOf("anthropic", "anthropic"),
               configurationOf("C", "openai-compatible")},
              c.selected);
        show();
        c.open();
        // QPointer turns null when the field is deleted. If a redraw rebuilds the field, the test
        // fails at the check below instead of using a dangling pointer.
        QPointer<QLineEdit> field = c.field();
        ASSERT_FALSE(field.isNull());
        field->setFocus();
        // Some fields open with text in them, and the final comparison expects nothing but the
        // typed characters.
        field->clear();
        for (const QChar key : typed) {
            const bool capital = key.isUpper();
            // Shift is sent as a key of its own because the page reacts to it by changing the
            // refresh button. The S and the T of the typed text therefore each cause a redraw in
            // the middle of the typing.
            if (capital) QTest::keyPress(field, Qt::Key_Shift);
            QTest::keyClick(field, key.toLatin1(), capital ? Qt::ShiftModifier : Qt::NoModifier);
            if (capital) QTest::keyRelease(field, Qt::Key_Shift, Qt::ShiftModifier);
            QApplication::processEvents();
            // The clock moves by zero, with events handled before and after, so that work due at
            // once runs between two keystrokes and not after the last.
            clock.advance(platform::Duration(0));
            QApplication::processEvents();
            ASSERT_FALSE(field.isNull()) << "after " << key.toLatin1();
            ASSERT_EQ(c.field(), field.data());
            ASSERT_TRUE(field->hasFocus()) << "after " << key.toLatin1();
        }
        EXPECT_EQ(field->text(), typed);
        widget.reset();
    }
}

// A field that shows a stored secret's mask is typed over wherever the click put the cursor, as a
// password field is: Return stores exactly the typed key; Backspace empties the field.
TEST_F(AIProviderDetailsUiTest, TypingIntoAFieldThatShowsTheMaskReplacesTheMask) {
    const std::string headerID = "h-secret";
    struct Case {
        const char* label;
        std::string reference;
        // For the header case the lookup also opens the advanced settings, so it is called once
        // per round and the pointer is kept.
        std::function<QLineEdit*()> field;
    };
    const Case cases[] = {
        {"API key", keyReference("openai"), [this] { return widget->keysSection()->apiKeyField(); }},
        {"secret header value", headerReference("openai", headerID),
         [this] {
             click(header().advancedSettingsButton());
             return header().advancedSettings()->headerRows().front()->secretValueField();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto configuration = configurationOf("openai", "openai");
        configuration.customHeaders = {headerOf(headerID, "X-Team", true, std::nullopt, headerReference("openai", headerID))};
        store({configuration}, "openai");
        // Both secrets are planted in both cases, so either field starts with the mask. Their
        // texts are the same, and the reference of the case tells which one must change.
        model.plantCredential(keyReference("openai"), "sk-old");
        model.plantCredential(headerReference("openai", headerID), "sk-old");
        show();
        QLineEdit* field = c.field();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->text().toStdString(), mask());
        // A third of the way across puts the cursor inside the mask or next to it, not reliably at
        // its end. Plain insertion would then mix the new key with mask characters.
        click(field, {field->width() / 3, field->height() / 2});
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClicks(field, "sk-new");
        EXPECT_EQ(field->text(), "sk-new");
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(model.credential(c.reference), "sk-new");

        // Once stored, the key is hidden behind the mask again in the same field. A single
        // Backspace has to remove the whole mask, since a mask with one character missing would
        // stand for no key.
        ASSERT_EQ(field->text().toStdString(), mask());
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "") << "Backspace over the mask";
        widget.reset();
    }
}

TEST_F(AIProviderDetailsUiTest, AdvancedSettingsSectionsAndFields) {
    auto anthropic = configurationOf("anthropic", "anthropic");
    store({anthropic, configurationOf("ollama", "ollama")}, "anthropic");
    show();
    click(header().advancedSettingsButton());
    auto* popover = header().advancedSettings();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->size(), QSize(AdvancedSettingsPopoverView::width, AdvancedSettingsPopoverView::height));
    ASSERT_NE(popover->maxTokensField(), nullptr);
    ASSERT_NE(popover->baseURLField(), nullptr);
    popover->maxTokensField()->setFocus();
    // The number is stored as it is typed, without Return. The K that follows makes the text no
    // longer a number, and the stored limit is then removed instead of staying at 512.
    QTest::keyClicks(popover->maxTokensField(), "512");
    EXPECT_EQ(stored("anthropic")->maxTokens, 512);
    QTest::keyClick(popover->maxTokensField(), Qt::Key_K);
    EXPECT_EQ(stored("anthropic")->maxTokens, std::nullopt);
    popover->baseURLField()->setFocus();
    // The blanks at both ends are dropped before the URL is stored.
    QTest::keyClicks(popover->baseURLField(), " https://proxy.example/v1 ");
    EXPECT_EQ(stored("anthropic")->baseURL->absoluteString(), "https://proxy.example/v1");
    popover->modelsPathField()->setFocus();
    // A blank does not count as a path: the stored value is still /models.
    QTest::keyClicks(popover->modelsPathField(), " ");
    EXPECT_EQ(stored("anthropic")->modelsPath, "/models");
    EXPECT_FALSE(popover->noHeadersText()->isHidden());

    click(popover->addHeaderButton());
    ASSERT_EQ(popover->headerRows().size(), 1u);
    EXPECT_TRUE(popover->noHeadersText()->isHidden());
    auto* row = popover->headerRows().front();
    click(row->secretSwitch());
    // The row is fetched again after the switch, because the change to the header may have
    // replaced the row widgets and the old pointer must not be relied on.
    row = popover->headerRows().front();
    row->secretValueField()->setFocus();
    QTest::keyClicks(row->secretValueField(), "t0ken");
    QTest::keyClick(row->secretValueField(), Qt::Key_Return);
    QApplication::processEvents();
    // The id is given to the header when it is added, so it is read back from the store. Together
    // with the provider's id it forms the reference under which the secret is kept.
    const std::string headerID = stored("anthropic")->customHeaders.front().id;
    EXPECT_EQ(model.credential(headerReference("anthropic", headerID)), "t0ken");

    // The popover is closed before another provider is selected, so the next click on the button
    // opens one for the new provider. The old popover pointer is replaced below for the same
    // reason.
    header().advancedSettingsPopover()->close();
    QApplication::processEvents();
    EXPECT_FALSE(widget->pageModel().view().isShowingAdvancedSettingsPopover);
    select("ollama");
    QApplication::processEvents();
    click(header().advancedSettingsButton());
    popover = header().advancedSettings();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->baseURLField(), nullptr) << "an editable base URL has no override";
    EXPECT_EQ(popover->maxTokensField(), nullptr);
    EXPECT_NE(popover->modelsPathField(), nullptr);
}

}  // namespace
}  // namespace sonatrasettings

/*
 * Runs the whole panel widget on a clock that moves only when a test advances it, so delays and
 * animations can be checked halfway through. The fixture installs that scheduler, builds inputs
 * over a shared selection and shows the widget at a fixed size. Tests then change the search
 * field, scroll bar, tabs or panel model, step the clock, and read the result. Two event sources
 * are in play: the scheduler drives timed effects, while Qt's own queue has to be flushed
 * separately for layout, painting and deferred deletion.
 */
#include <scoutlane/ModelSearchPanelWidget.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Optional = std::optional<std::string>;

// Ids cycle through three organisations and odd numbers get a suffix: 3 gives acme/orca-3-mini, 4
// gives borealis/orca-4 and 60 gives acme/orca-60. The tests spell out such ids, so a change to
// this pattern breaks them.
std::vector<AIModelReference> manyModels(int count, const std::string& provider) {
    const char* organisations[] = {"acme", "borealis", "zephyr"};
    std::vector<AIModelReference> models;
    for (int i = 0; i < count; ++i) {
        const std::string id = std::string(organisations[i % 3]) + "/orca-" + std::to_string(i) + (i % 2 ? "-mini" : "");
        models.push_back({id, "Orca " + std::to_string(i), provider});
    }
    return models;
}

// A provider's logo stand-in: a tile with the provider's initial, as a logo view would draw it.
class InitialTile final : public QWidget {
public:
    explicit InitialTile(const std::string& providerID) : initial_(QString::fromStdString(providerID.substr(0, 1))) {}
    // Matches the 24 by 24 space that the icon test expects inside a tab.
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(88, 86, 214));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, initial_);
    }

private:
    QString initial_;
};

// The settings window's palettes, where the panel is opened.
QPalette panelPalette(bool dark) {
    return platform::ui::FormwellStyle::palette(dark ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light);
}

class ModelSearchPanelWidgetUiTest : public ::testing::Test {
protected:
    // The application must exist before a test builds its first widget. Setting the shared
    // scheduler puts code that asks for it on the same manual clock as the panel, which gets the
    // scheduler as an argument.
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        platform::Scheduler::setShared(&scheduler);
    }
    // The scheduler is a member of this fixture, so the shared pointer has to be cleared before it
    // is destroyed.
    void TearDown() override { platform::Scheduler::setShared(nullptr); }

    // Reads the fixture's selection through a binding, so a test changes selection first and then
    // passes fresh inputs to update(). The callback captures this, and the fixture outlives the
    // widgets, which are local to the test bodies.
    ModelSearchPanelInputs inputs(std::vector<AIModelReference> models, std::vector<ModelSearchProviderScope> scopes) {
        return {std::move(models), std::move(scopes), platform::ui::Binding<Optional>::over(selection), std::nullopt,
                [this](const AIModelReference& model) { picked.push_back(model); }};
    }

    std::unique_ptr<ModelSearchPanelWidget> panel(ModelSearchPanelInputs in, ProviderIconFunction icon = nullptr) {
        // Only one branch of the conditional runs, so in is moved from once although both branches
        // name it.
        auto widget = icon ? std::make_unique<ModelSearchPanelWidget>(std::move(in), std::move(icon), *defaults, scheduler)
                           : std::make_unique<ModelSearchPanelWidget>(std::move(in), *defaults, scheduler);
        widget->resize(340, 420);
        widget->show();
        // Delivers the events queued by resize and show, so that the tests start with a panel that
        // is laid out.
        QApplication::processEvents();
        return widget;
    }

    // Advances in steps of 1/60 s, as a display would, and rounds a part of a frame up:
    // frames(0.12) runs 8 steps, about 0.133 s. One large advance would skip the states between.
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) scheduler.advance(platform::Duration(1.0 / 60));
    }
    static ProviderIconFunction tiles() {
        return [](const std::string& providerID) { return new InitialTile(providerID); };
    }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    Optional selection;
    std::vector<AIModelReference> picked;
};

TEST_F(ModelSearchPanelWidgetUiTest, PaintsOnlyTheRowsInView) {
    // 5000 models are far more than a panel 420 high can show, so painting every row would break
    // the upper bound below.
    auto widget = panel(inputs(manyModels(5000, "P"), {{"P", "P", 5000}}));
    // repaint() paints at once, where update() would only queue it, so the count read next belongs
    // to this paint.
    widget->list().viewport()->repaint();
    EXPECT_GT(widget->list().lastPaintedRowCount(), 0u);
    EXPECT_LT(widget->list().lastPaintedRowCount(), 20u);
}

TEST_F(ModelSearchPanelWidgetUiTest, ScrollToTopShowsPastFiftyAndReturnsToTheTop) {
    auto widget = panel(inputs(manyModels(100, "P"), {}));
    auto* bar = widget->list().verticalScrollBar();
    // The limit itself still shows no button; the next value, 51, does.
    bar->setValue(50);
    EXPECT_EQ(widget->scrollToTopButton(), nullptr);
    bar->setValue(51);
    ASSERT_NE(widget->scrollToTopButton(), nullptr);
    // Lets the button finish appearing before it is clicked.
    frames(0.25);
    widget->scrollToTopButton()->click();
    // Partway through, the bar must still be above 0, which shows that the click animates the
    // scroll instead of jumping.
    frames(0.1);
    EXPECT_GT(bar->value(), 0);
    frames(0.2);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(widget->scrollToTopButton(), nullptr);
}

// The clear and scroll-to-top buttons scale and fade in and out over 0.2 s, then hide.
TEST_F(ModelSearchPanelWidgetUiTest, TheClearAndScrollToTopButtonsComeAndGoWithAScaleAndFade) {
    auto widget = panel(inputs(manyModels(100, "P"), {}));
    struct Case {
        const char* name;
        std::function<void(bool)> show;
        std::function<double()> presence;
    };
    // Both cases run on one widget, so each has to leave it as it found it. A single space already
    // counts as text for the clear button, and 200 lies well past the scroll limit of 50.
    const Case cases[] = {
        {"clear", [&](bool shown) { widget->searchField().setText(shown ? " " : ""); },
         [&] { return widget->clearButtonPresence(); }},
        {"scroll to top", [&](bool shown) { widget->list().verticalScrollBar()->setValue(shown ? 200 : 0); },
         [&] { return widget->scrollToTopPresence(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.presence(), 0) << c.name;
        c.show(true);
        frames(0.1);
        EXPECT_GT(c.presence(), 0.1) << c.name;
        EXPECT_LT(c.presence(), 0.9) << c.name;
        // Together with the 0.1 s before, this passes the 0.2 s of the animation. The exact
        // comparison with 1, and later with 0, needs the animation to end on its final value and
        // not just near it.
        frames(0.12);
        EXPECT_EQ(c.presence(), 1) << c.name;
        c.show(false);
        frames(0.1);
        EXPECT_GT(c.presence(), 0) << c.name << ": still fading";
        frames(0.12);
        EXPECT_EQ(c.presence(), 0) << c.name;
    }
}

TEST_F(ModelSearchPanelWidgetUiTest, CentresTheSelectedRowOnceShownAndFollowsANewSelectionAnimated) {
    selection = "acme/orca-60";
    auto widget = panel(inputs(manyModels(100, "P"), {}));
    auto* bar = widget->list().verticalScrollBar();
    // The first scroll is delayed, so the list is still at the top although the selection was set
    // before the panel was built.
    EXPECT_EQ(bar->value(), 0);
    // One advance without frames is enough, because the first scroll jumps to the row instead of
    // moving there on a spring.
    scheduler.advance(std::chrono::milliseconds(150));
    const auto centred = widget->list().scrollValueCentring("P::acme/orca-60");
    ASSERT_TRUE(centred);
    EXPECT_GT(*centred, 0);
    EXPECT_EQ(bar->value(), *centred);

    // A new selection while open: the list moves there on the default spring, not at once.
    selection = "acme/orca-3-mini";
    widget->update(inputs(manyModels(100, "P"), {}));
    const auto target = widget->list().scrollValueCentring("P::acme/orca-3-mini");
    ASSERT_TRUE(target);
    EXPECT_EQ(bar->value(), *centred);
    // After 0.1 s the bar has to be strictly between the old and the new position. Row 3 lies
    // above row 60, so the value falls.
    frames(0.1);
    EXPECT_LT(bar->value(), *centred);
    EXPECT_GT(bar->value(), *target);
    frames(1.5);
    EXPECT_EQ(bar->value(), *target);

    // A change to none scrolls nothing.
    selection.reset();
    widget->update(inputs(manyModels(100, "P"), {}));
    frames(0.5);
    EXPECT_EQ(bar->value(), *target);

    auto closed = panel(inputs(manyModels(100, "P"), {}));
    closed.reset();  // closing before the delayed scroll
    // Runs the clock past the moment of the delayed scroll. The widget is already destroyed, so
    // the scroll must have been cancelled with it or it would reach freed memory.
    scheduler.advance(std::chrono::milliseconds(150));
}

TEST_F(ModelSearchPanelWidgetUiTest, TabsForScopesWithModels) {
    auto models = manyModels(12, "P");
    auto widget = panel(inputs(models, {{"P", "Acme Cloud", 12}, {"Q", "Q", 0}}));
    // A tab's object name is its scope id, which is how the tests find it. Q has a count of 0 and
    // so gets no tab.
    const auto tabs = widget->findChildren<QToolButton*>("P");
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_TRUE(widget->findChildren<QToolButton*>("Q").empty());
    EXPECT_EQ(tabs[0]->toolTip(), "Acme Cloud (12 models)");
    // This panel was given no icon function, so the tab has no child widget, yet its width must
    // still leave room for one.
    EXPECT_GE(tabs[0]->sizeHint().width(), 5 + 24 + 6 + 8);  // the empty icon space stays
    EXPECT_TRUE(tabs[0]->findChildren<QWidget*>().empty());
    // Sets a filter and a hovered row so that the click has something to clear. The active tab is
    // clicked again, and only the tab itself may survive.
    widget->model().toggleFilter("orca");
    widget->model().hoverEnter("P::acme/orca-0");
    tabs[0]->click();  // the active tab again
    EXPECT_TRUE(widget->model().state().selectedFilters.empty());
    EXPECT_EQ(widget->model().state().hoveredModelKey, std::nullopt);
    EXPECT_EQ(widget->model().state().activeProviderID, "P");
}

TEST_F(ModelSearchPanelWidgetUiTest, EachTabShowsItsProvidersIconInItsTwentyFourPointFrame) {
    auto models = manyModels(12, "P");
    auto others = manyModels(3, "Q");
    models.insert(models.end(), others.begin(), others.end());
    std::vector<std::string> asked;
    // The function returns a bare new widget. The tile is later found among the tab's children,
    // and Qt deletes children with their parent, so nothing here frees it.
    auto widget = panel(inputs(models, {{"P", "P", 12}, {"Q", "Q", 3}}), [&](const std::string& providerID) {
        asked.push_back(providerID);
        return new InitialTile(providerID);
    });
    // One request per tab, in scope order; a second build of the tabs would ask again and lengthen
    // this list.
    EXPECT_EQ(asked, (std::vector<std::string>{"P", "Q"}));
    for (const char* provider : {"P", "Q"}) {
        const auto tabs = widget->findChildren<QToolButton*>(provider);
        ASSERT_EQ(tabs.size(), 1) << provider;
        std::vector<InitialTile*> icons;
        // InitialTile has no Q_OBJECT, so findChildren cannot search for it by type. Every child
        // widget is fetched and narrowed with dynamic_cast.
        for (auto* child : tabs[0]->findChildren<QWidget*>())
            if (auto* tile = dynamic_cast<InitialTile*>(child)) icons.push_back(tile);
        ASSERT_EQ(icons.size(), 1u) << provider;
        EXPECT_EQ(icons[0]->geometry(), QRect(5, 5, 24, 24)) << provider;
        EXPECT_TRUE(icons[0]->isVisibleTo(tabs[0])) << provider;
    }
}

// Hovering a row redraws the list alone; tabs and chips are built again only when they change.
TEST_F(ModelSearchPanelWidgetUiTest, HoverRebuildsNeitherTabsNorChips) {
    auto widget = panel(inputs(manyModels(30, "P"), {{"P", "P", 30}}), tiles());
    // QPointer turns null when its object is deleted, so it tells a kept button from one that was
    // replaced by a similar new one.
    QPointer<QToolButton> tab = widget->findChildren<QToolButton*>("P").front();
    // A null name matches every name, so this gathers all tool buttons of the panel, the tab
    // included, and not the chips alone.
    const auto chipsBefore = widget->findChildren<QToolButton*>(QString(), Qt::FindChildrenRecursively);
    std::vector<QPointer<QToolButton>> chips(chipsBefore.begin(), chipsBefore.end());
    const std::vector<std::string> keys{"P::acme/orca-0", "P::borealis/orca-1-mini", "P::zephyr/orca-2"};
    for (const auto& key : keys) {
        widget->model().hoverEnter(key);
        widget->refresh();
        // Objects released with deleteLater() live until their event is handled. Flushing those
        // events now makes a rebuild visible at once.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(tab.isNull());
    for (const auto& chip : chips) EXPECT_FALSE(chip.isNull());

    widget->model().toggleFilter("acme");
    widget->refresh();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tab.isNull()) << "the tabs did not change";
    EXPECT_FALSE(widget->moreFiltersButton().isHidden());
    // It is enough that some button has gone: the tab must survive, so a drop in the count comes
    // from the other buttons.
    EXPECT_LT(std::count_if(chips.begin(), chips.end(), [](const auto& chip) { return !chip.isNull(); }),
              static_cast<long>(chips.size()))
        << "the chips changed";
}

TEST_F(ModelSearchPanelWidgetUiTest, MoreFiltersOpensBelowItsButtonAndEscapeClearsTheFlag) {
    auto widget = panel(inputs(manyModels(30, "P"), {{"P", "P", 30}}));
    widget->moreFiltersButton().click();
    QApplication::processEvents();
    ASSERT_NE(widget->moreFiltersPopover(), nullptr);
    EXPECT_TRUE(widget->model().state().isShowingMoreFiltersPopover);
    auto& more = widget->moreFiltersButton();
    auto* popover = widget->moreFiltersPopover();
    // The arrow tip is in popover coordinates and the button's edge in its own, so both are mapped
    // to global before comparing. y equal to height() is the button's lower edge.
    EXPECT_EQ(popover->mapToGlobal(popover->currentPlacement().arrowTip).y(), more.mapToGlobal(QPoint(0, more.height())).y());
    EXPECT_GE(widget->moreFilters()->width(), 320);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget->moreFilters(), &escape);
    QApplication::processEvents();
    EXPECT_FALSE(widget->model().state().isShowingMoreFiltersPopover);
}

TEST_F(ModelSearchPanelWidgetUiTest, Screenshots) {
    for (const bool dark : {false, true}) {
        const std::string scheme = dark ? "-dark" : "-light";
        auto models = manyModels(30, "P");
        auto other = manyModels(5, "Q");
        models.insert(models.end(), other.begin(), other.end());
        const char* names[] = {"Acme", "Borealis", "Cirrus", "Dune", "Ember", "Fjord", "Grove", "Harbor", "Iris"};
        std::vector<ModelSearchProviderScope> scopes;
        for (int i = 0; i < 9; ++i) scopes.push_back({i == 0 ? "P" : std::string(names[i]), names[i], i == 0 ? 30 : 5});
        selection = "borealis/orca-4";
        // Written before the panel is built, from the same defaults that the panel receives, so
        // that the favourite is there for the first rendering.
        mirelunestorage::ModelFavoritesStorage::defaultsKey("P").write({"acme/orca-3-mini"}, *defaults);
        auto widget = panel(inputs(models, scopes), tiles());
        widget->setPalette(panelPalette(dark));
        // Makes the widget fill its background from the palette just set, so the picture does not
        // depend on what lies behind it.
        widget->setAutoFillBackground(true);
        widget->model().toggleFilter("acme");
        widget->refresh();
        QApplication::processEvents();
        platform::ui::testing::saveScreenshot(*widget, "panel-top" + scheme);
        {
            SCOPED_TRACE("the selected chip" + scheme);
            const auto chips = widget->findChildren<QToolButton*>("acme");
            ASSERT_EQ(chips.size(), 1);
            const QImage shot = widget->grab().toImage();
            // A chip is placed relative to its own parent, so its corner is mapped into the panel,
            // whose grab is being measured. The inset below keeps the chip's border and corners
            // out; 4.5 is the usual minimum contrast for normal text.
            const QRect chip(chips.front()->mapTo(widget.get(), QPoint(0, 0)), chips.front()->size());
            EXPECT_GE(platform::ui::testing::drawnContrast(shot, chip.adjusted(6, 2, -6, -2)), 4.5);
        }
        widget->model().resetFilters();
        widget->searchField().setText("orc");
        // Past 50, so the scroll-to-top button is in the picture. The 0.3 s that follow outlast
        // its 0.2 s fade, as they do for the clear button.
        widget->list().verticalScrollBar()->setValue(120);
        frames(0.3);
        QApplication::processEvents();
        platform::ui::testing::saveScreenshot(*widget, "panel" + scheme);
        widget->moreFiltersButton().click();
        QApplication::processEvents();
        ASSERT_NE(widget->moreFiltersPopover(), nullptr);
        platform::ui::testing::saveScreenshot(*widget->moreFiltersPopover(), "more-filters-popover" + scheme);
        // Closed before the search text changes, so the last picture shows the empty list without
        // the popover.
        widget->moreFiltersPopover()->close();
        widget->searchField().setText("nothing matches");
        frames(0.3);
        QApplication::processEvents();
        platform::ui::testing::saveScreenshot(*widget, "empty" + scheme);
    }
}

}  // namespace
}  // namespace scoutlane

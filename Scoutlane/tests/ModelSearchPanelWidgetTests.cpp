#include <scoutlane/ModelSearchPanelWidget.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Optional = std::optional<std::string>;

std::vector<AIModelReference> manyModels(int count, const std::string& provider) {
    const char* organisations[] = {"acme", "borealis", "zephyr"};
    std::vector<AIModelReference> models;
    for (int i = 0; i < count; ++i) {
        const std::string id = std::string(organisations[i % 3]) + "/orca-" + std::to_string(i) + (i % 2 ? "-mini" : "");
        models.push_back({id, "Orca " + std::to_string(i), provider});
    }
    return models;
}

class ModelSearchPanelWidgetUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        platform::Scheduler::setShared(&scheduler);
    }
    void TearDown() override { platform::Scheduler::setShared(nullptr); }

    ModelSearchPanelInputs inputs(std::vector<AIModelReference> models, std::vector<ModelSearchProviderScope> scopes) {
        return {std::move(models), std::move(scopes), platform::ui::Binding<Optional>::over(selection), std::nullopt,
                [this](const AIModelReference& model) { picked.push_back(model); }};
    }

    std::unique_ptr<ModelSearchPanelWidget> panel(ModelSearchPanelInputs in) {
        auto widget = std::make_unique<ModelSearchPanelWidget>(std::move(in), *defaults, scheduler);
        widget->resize(340, 420);
        widget->show();
        QApplication::processEvents();
        return widget;
    }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    Optional selection;
    std::vector<AIModelReference> picked;
};

TEST_F(ModelSearchPanelWidgetUiTest, PaintsOnlyTheRowsInView) {
    auto widget = panel(inputs(manyModels(5000, "P"), {{"P", "P", 5000}}));
    widget->list().viewport()->repaint();
    EXPECT_GT(widget->list().lastPaintedRowCount(), 0u);
    EXPECT_LT(widget->list().lastPaintedRowCount(), 20u);
}

TEST_F(ModelSearchPanelWidgetUiTest, ScrollToTopShowsPastFiftyAndReturnsToTheTop) {
    auto widget = panel(inputs(manyModels(100, "P"), {}));
    auto* bar = widget->list().verticalScrollBar();
    bar->setValue(50);
    EXPECT_EQ(widget->scrollToTopButton(), nullptr);
    bar->setValue(51);
    ASSERT_NE(widget->scrollToTopButton(), nullptr);
    widget->scrollToTopButton()->click();
    for (int frame = 0; frame < 20; ++frame) scheduler.advance(std::chrono::milliseconds(17));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(widget->scrollToTopButton(), nullptr);
}

TEST_F(ModelSearchPanelWidgetUiTest, CentresTheSelectedRowOnceShown) {
    selection = "acme/orca-60";
    auto widget = panel(inputs(manyModels(100, "P"), {}));
    EXPECT_EQ(widget->list().verticalScrollBar()->value(), 0);
    scheduler.advance(std::chrono::milliseconds(150));
    EXPECT_GT(widget->list().verticalScrollBar()->value(), 0);

    auto closed = panel(inputs(manyModels(100, "P"), {}));
    closed.reset();  // closing before the delayed scroll
    scheduler.advance(std::chrono::milliseconds(150));
}

TEST_F(ModelSearchPanelWidgetUiTest, TabsForScopesWithModels) {
    auto models = manyModels(12, "P");
    auto widget = panel(inputs(models, {{"P", "P", 12}, {"Q", "Q", 0}}));
    const auto tabs = widget->findChildren<QToolButton*>("P");
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_TRUE(widget->findChildren<QToolButton*>("Q").empty());
    EXPECT_EQ(tabs[0]->toolTip(), "P (12 models)");
    EXPECT_GE(tabs[0]->sizeHint().width(), 5 + 24 + 6 + 8);  // the empty icon space stays
    widget->model().toggleFilter("orca");
    widget->model().hoverEnter("P::acme/orca-0");
    tabs[0]->click();  // the active tab again
    EXPECT_TRUE(widget->model().state().selectedFilters.empty());
    EXPECT_EQ(widget->model().state().hoveredModelKey, std::nullopt);
    EXPECT_EQ(widget->model().state().activeProviderID, "P");
}

TEST_F(ModelSearchPanelWidgetUiTest, Screenshots) {
    for (const bool dark : {false, true}) {
        auto models = manyModels(30, "P");
        auto other = manyModels(5, "Q");
        models.insert(models.end(), other.begin(), other.end());
        std::vector<ModelSearchProviderScope> scopes;
        for (int i = 0; i < 9; ++i) scopes.push_back({i == 0 ? "P" : "R" + std::to_string(i), "Provider", i == 0 ? 30 : 5});
        selection = "borealis/orca-4";
        mirelunestorage::ModelFavoritesStorage::defaultsKey("P").write({"acme/orca-3-mini"}, *defaults);
        auto widget = panel(inputs(models, scopes));
        QPalette palette;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : Qt::white);
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        palette.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
        palette.setColor(QPalette::PlaceholderText, dark ? QColor(170, 170, 170) : QColor(95, 95, 95));
        palette.setColor(QPalette::Highlight, QColor(10, 100, 220));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
        widget->model().toggleFilter("acme");
        widget->refresh();
        QApplication::processEvents();
        platform::ui::testing::saveScreenshot(*widget, dark ? "panel-top-dark" : "panel-top-light");
        widget->model().resetFilters();
        widget->searchField().setText("orc");
        widget->list().verticalScrollBar()->setValue(120);
        QApplication::processEvents();
        platform::ui::testing::saveScreenshot(*widget, dark ? "panel-dark" : "panel-light");
        widget->searchField().setText("nothing matches");
        QApplication::processEvents();
        platform::ui::testing::saveScreenshot(*widget, dark ? "empty-dark" : "empty-light");
    }
}

}  // namespace
}  // namespace scoutlane

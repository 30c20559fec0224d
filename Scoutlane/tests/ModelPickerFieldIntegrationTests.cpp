/*
 * Drives the complete picker with real mouse and keyboard input: the field opens its popover, the
 * panel filters as text is typed, and a click on a row reports the pick and closes everything. A
 * second test follows outside clicks through two nested popovers. Input comes from xdotool, a
 * separate process, so its effect arrives some time after the command returns. Each step therefore
 * waits for a visible result before the next one starts.
 */
#include <scoutlane/ModelPickerFieldWidget.h>

#include <platform/Scheduler.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using platform::testing::runCommand;

// A real window on a private X server with openbox, driven with xdotool.
class ModelPickerFieldOnXServer : public ::testing::Test {
public:
    // The screen must hold the windows the tests place on it; the larger one reaches 100 + 900 =
    // 1000 across and 100 + 600 = 700 down.
    static constexpr platform::testing::XServerSetup xServer{"1280x800x24", true};

protected:
    // Qt needs its application object before the first widget is made, so this happens in the
    // constructor, ahead of the test body.
    ModelPickerFieldOnXServer() { platform::ui::testing::ensureWidgetApplication(); }

    static bool settles(const std::function<bool()>& condition) {
        return platform::testing::eventually([&] {
            // Qt handles X events only while its event loop runs. Without this call the condition
            // would be polled over and over without the widgets ever seeing the click.
            QApplication::processEvents();
            return condition();
        });
    }
    static void xdotool(const std::string& arguments) { runCommand("xdotool " + arguments); }
    // Takes screen coordinates, so callers must map a widget's point with mapToGlobal() first.
    static void clickAt(QPoint global) {
        xdotool("mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()));
        xdotool("click 1");
    }
};

MIRELUNE_X_SERVER_TEST_F(ModelPickerFieldIntegrationTest, ModelPickerFieldOnXServer, ClickTypeAndPickTheFirstRow) {
    // The defaults, the selection and the list of picks are declared before the window because the
    // field refers to them. The window is destroyed first and takes the field with it, since the
    // layout makes the field its child.
    auto defaults = platform::testing::inMemoryDefaults();
    std::optional<std::string> selection;
    std::vector<AIModelReference> picked;
    const std::vector<AIModelReference> models{
        {"orca-7", "Orca 7", "P"}, {"gpt-4o", "GPT 4o", "P"}, {"gpt-mini", "GPT mini", "P"}};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new ModelPickerFieldWidget(
        ModelPickerField("", "Choose a model", 150, 340, std::nullopt, models, {},
                         platform::ui::Binding<std::optional<std::string>>::over(selection),
                         [&](const AIModelReference& model) { picked.push_back(model); }),
        nullptr, *defaults, platform::Scheduler::shared());
    layout->addWidget(field);
    window.setGeometry(200, 150, 400, 120);
    window.show();
    // A click or key press sent before the window is shown and active could miss it.
    ASSERT_TRUE(settles([&] { return field->isVisible() && window.isActiveWindow(); }));

    clickAt(field->mapToGlobal(field->rect().center()));
    ASSERT_TRUE(settles([&] { return field->popover() && field->popover()->isVisible(); }));
    // The panel moves no focus of its own: the user clicks into the search row first.
    auto& search = field->panel()->searchField();
    clickAt(search.mapToGlobal(search.rect().center()));
    ASSERT_TRUE(settles([&] { return search.hasFocus(); }));
    xdotool("type --delay 30 gpt");
    ASSERT_TRUE(settles([&] { return field->panel()->searchField().text() == "gpt"; }));

    auto& list = field->panel()->list();
    ASSERT_TRUE(std::holds_alternative<ModelRowItem>(list.items().front()));
    // Copied on purpose: the pick closes the popover, and the list with its items may not be used
    // after that.
    const auto first = std::get<ModelRowItem>(list.items().front()).model;
    EXPECT_EQ(first.id, "gpt-4o");
    // The rectangle is relative to the list's viewport, so the viewport and not the list itself
    // has to map it to the screen.
    const QRectF row = list.itemRect(0);
    clickAt(list.viewport()->mapToGlobal(QPoint(static_cast<int>(row.center().x()), static_cast<int>(row.center().y()))));
    ASSERT_TRUE(settles([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, std::vector<AIModelReference>{first});
    EXPECT_TRUE(settles([&] { return field->popover() == nullptr; }));
    EXPECT_FALSE(field->field().isSearchPresented());
}

// Outside clicks close the innermost popover first: More Filters, then the panel, never picking.
MIRELUNE_X_SERVER_TEST_F(ModelPickerFieldIntegrationTest, ModelPickerFieldOnXServer, OutsideClicksCloseMoreFiltersAndThenThePanelWithoutAPick) {
    auto defaults = platform::testing::inMemoryDefaults();
    std::optional<std::string> selection;
    std::vector<AIModelReference> picked;
    std::vector<AIModelReference> models;
    for (int i = 0; i < 12; ++i) models.push_back({"acme/orca-" + std::to_string(i), "Orca " + std::to_string(i), "P"});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new ModelPickerFieldWidget(
        ModelPickerField("", "Choose a model", 150, 340, "P", models, {{"P", "P", 12}},
                         platform::ui::Binding<std::optional<std::string>>::over(selection),
                         [&](const AIModelReference& model) { picked.push_back(model); }),
        nullptr, *defaults, platform::Scheduler::shared());
    // Keeps the field at its own size in the top left corner, which leaves the lower right of the
    // window free for clicks outside both popovers.
    layout->addWidget(field, 0, Qt::AlignLeft | Qt::AlignTop);
    window.setGeometry(100, 100, 900, 600);
    window.show();
    ASSERT_TRUE(settles([&] { return field->isVisible() && window.isActiveWindow(); }));

    clickAt(field->mapToGlobal(field->rect().center()));
    ASSERT_TRUE(settles([&] { return field->popover() && field->popover()->isVisible(); }));
    // This pointer is good only while the panel's popover is open. It is last used after the first
    // outside click, which closes just the inner popover.
    auto* panel = field->panel();
    auto& more = panel->moreFiltersButton();
    ASSERT_TRUE(settles([&] { return more.isVisible(); }));
    clickAt(more.mapToGlobal(more.rect().center()));
    ASSERT_TRUE(settles([&] { return panel->moreFiltersPopover() && panel->moreFiltersPopover()->isVisible(); }));
    EXPECT_TRUE(panel->model().state().isShowingMoreFiltersPopover);

    // Far right of the window: outside both popovers.
    const QPoint outside = window.mapToGlobal(QPoint(window.width() - 20, window.height() - 20));
    // The first click may close only More Filters; the field must still report its search as open.
    // The same click repeated then has only the panel left to close.
    clickAt(outside);
    ASSERT_TRUE(settles([&] { return !panel->moreFiltersPopover(); }));
    EXPECT_FALSE(panel->model().state().isShowingMoreFiltersPopover);
    EXPECT_TRUE(field->field().isSearchPresented());
    clickAt(outside);
    ASSERT_TRUE(settles([&] { return field->popover() == nullptr; }));
    EXPECT_FALSE(field->field().isSearchPresented());
    // Neither outside click may reach a row, so there is no pick and the selection was never
    // written.
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(selection, std::nullopt);
}

}  // namespace
}  // namespace scoutlane

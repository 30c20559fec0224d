#include <scoutlane/ModelPickerFieldWidget.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Optional = std::optional<std::string>;

class ModelPickerFieldWidgetUiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }

    std::unique_ptr<ModelPickerFieldWidget> fieldWidget(std::string text) {
        ModelPickerField field(std::move(text), "Choose a model", 150, 340, std::nullopt, models, {},
                               platform::ui::Binding<Optional>::over(selection),
                               [this](const AIModelReference& model) { picked.push_back(model); });
        auto widget = std::make_unique<ModelPickerFieldWidget>(std::move(field), nullptr, *defaults, scheduler);
        widget->move(100, 100);
        widget->show();
        QApplication::processEvents();
        return widget;
    }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    Optional selection;
    std::vector<AIModelReference> picked;
    const std::vector<AIModelReference> models{{"acme/zeta-2", "Zeta 2", "P"}, {"orca", "Orca", "P"}};
};

TEST_F(ModelPickerFieldWidgetUiTest, OpensBelowAndAPickClosesIt) {
    auto widget = fieldWidget("");
    QTest::mouseClick(widget.get(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(widget->popup(), nullptr);
    EXPECT_TRUE(widget->field().isSearchPresented());
    EXPECT_EQ(widget->popup()->size(), QSize(340, 420));
    EXPECT_EQ(widget->popup()->geometry().top(), widget->mapToGlobal(QPoint(0, widget->height())).y());
    widget->panel()->model().choose(models[1]);
    QApplication::processEvents();
    EXPECT_EQ(picked, std::vector<AIModelReference>{models[1]});
    EXPECT_EQ(widget->popup(), nullptr);
    EXPECT_FALSE(widget->field().isSearchPresented());
}

TEST_F(ModelPickerFieldWidgetUiTest, EscapeClosesWithoutAPick) {
    auto widget = fieldWidget("");
    QTest::mouseClick(widget.get(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(widget->popup(), nullptr);
    QTest::keyClick(widget->popup(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(widget->popup(), nullptr);
    EXPECT_FALSE(widget->field().isSearchPresented());
}

TEST_F(ModelPickerFieldWidgetUiTest, Screenshots) {
    auto placeholder = fieldWidget("");
    platform::ui::testing::saveScreenshot(*placeholder, "field-placeholder");
    auto chosen = fieldWidget("Zeta 2");
    platform::ui::testing::saveScreenshot(*chosen, "field-model");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(chosen.get(), &enter);
    EXPECT_TRUE(chosen->isHovered());
    platform::ui::testing::saveScreenshot(*chosen, "field-hovered");
}

}  // namespace
}  // namespace scoutlane

/*
 * Checks the flow and fitting-row layouts with blocks of known size, and the size reporter with a
 * real widget. Exact geometries are compared, so a change in spacing or wrapping shows up as a
 * number.
 */
#include <scoutlane/FlowItemLayout.h>
#include <scoutlane/ReadSize.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

// A subview with a fixed ideal size.
class Block final : public QWidget {
public:
    Block(int width, int height) : hint_(width, height) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

TEST(FlowItemLayoutUiTest, WrapsWidgetsAtTheirIdealSizes) {
    platform::ui::testing::ensureWidgetApplication();
    QWidget host;
    auto* layout = new FlowItemLayout(6, &host);
    std::vector<Block*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(new Block(40, 20));
        layout->addWidget(blocks.back());
    }
    EXPECT_TRUE(layout->hasHeightForWidth());
    // At width 100 two blocks fit (40 + 6 + 40 = 86) but a third would need 132, so there are two
    // rows: 20 + 6 + 20 = 46. At width 200 one row is enough.
    EXPECT_EQ(layout->heightForWidth(100), 46);
    EXPECT_EQ(layout->heightForWidth(200), 20);
    layout->setGeometry(QRect(0, 0, 100, 46));
    EXPECT_EQ(blocks[1]->geometry(), QRect(46, 0, 40, 20));
    EXPECT_EQ(blocks[2]->geometry(), QRect(0, 26, 40, 20));
}

TEST(FlowItemLayoutUiTest, FittingRowHidesWhatDoesNotFit) {
    platform::ui::testing::ensureWidgetApplication();
    QWidget host;
    auto* layout = new FittingRowItemLayout(6, &host);
    std::vector<Block*> blocks{new Block(60, 20), new Block(50, 20), new Block(30, 20)};
    for (auto* block : blocks) layout->addWidget(block);
    layout->setGeometry(QRect(0, 0, 100, 20));
    EXPECT_EQ(blocks[0]->geometry(), QRect(0, 0, 60, 20));
    // 60 + 6 + 50 = 116 exceeds 100, so this block is parked far outside with no size. It takes up
    // no spacing either, and the third one fits at 66, ending at 96.
    EXPECT_EQ(blocks[1]->geometry(), QRect(-10000, -10000, 0, 0));
    EXPECT_EQ(blocks[2]->geometry(), QRect(66, 0, 30, 20));
}

TEST(FlowItemLayoutUiTest, ReadSizeReportsEveryChange) {
    platform::ui::testing::ensureWidgetApplication();
    QWidget widget;
    std::vector<QSizeF> reported;
    readSize(widget, [&](QSizeF size) { reported.push_back(size); });
    widget.resize(120, 40);
    widget.show();
    widget.resize(120, 90);
    // Qt may hold back resize events until a widget is shown, so the test lets events run and
    // checks the last report, not how many came.
    QApplication::processEvents();
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), QSizeF(120, 90));
}

}  // namespace
}  // namespace scoutlane

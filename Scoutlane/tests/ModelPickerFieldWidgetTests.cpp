/*
 * Tests the picker's widget inside the process, with synthetic Qt events and a clock that moves
 * only when a test advances it. The fixture builds a shown field bound to its own selection and
 * pick log. The tests then open the popover, pick or cancel, and check geometry, the provider's
 * icon and the animated border. Pending events are processed after an action, because part of its
 * effect may be queued. The last test only saves pictures and checks nothing.
 */
#include <scoutlane/ModelPickerFieldWidget.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Optional = std::optional<std::string>;

// A provider's logo as the settings pages hand one in: a widget of its own size.
class LogoStandIn final : public QWidget {
public:
    // A bare QWidget paints nothing as a child, so the filled background is what makes the logo
    // visible in the screenshots.
    explicit LogoStandIn(QSize size) : size_(size) { setAutoFillBackground(true); }
    QSize sizeHint() const override { return size_; }

private:
    QSize size_;
};

class ModelPickerFieldWidgetUiTest : public ::testing::Test {
protected:
    ModelPickerFieldWidgetUiTest() { platform::ui::testing::ensureWidgetApplication(); }

    // The widget has no parent, so it is a window of its own and the caller owns it. It refers to
    // the fixture's scheduler, defaults and selection, and therefore must be gone before the
    // fixture is.
    std::unique_ptr<ModelPickerFieldWidget> fieldWidget(std::string text, Optional provider = std::nullopt,
                                                        ProviderIconFunction icon = nullptr) {
        ModelPickerField field(std::move(text), "Choose a model", 150, 340, std::move(provider), models, {},
                               platform::ui::Binding<Optional>::over(selection),
                               [this](const AIModelReference& model) { picked.push_back(model); });
        auto widget = std::make_unique<ModelPickerFieldWidget>(std::move(field), std::move(icon), *defaults, scheduler);
        widget->move(100, 100);
        widget->show();
        QApplication::processEvents();
        return widget;
    }
    void open(ModelPickerFieldWidget& widget) {
        QTest::mouseClick(&widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Advances in steps of a sixtieth of a second, as a display would, so a spring is worked out
    // over many small steps; half a second takes about 30 of them.
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) scheduler.advance(platform::Duration(1.0 / 60));
    }

    platform::testing::ManualScheduler scheduler;
    // Must come after the scheduler it is built from: members are constructed in this order and
    // destroyed in reverse.
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    Optional selection;
    std::vector<AIModelReference> picked;
    const std::vector<AIModelReference> models{{"acme/zeta-2", "Zeta 2", "P"}, {"orca", "Orca", "P"}};
};

TEST_F(ModelPickerFieldWidgetUiTest, OpensBelowWithTheArrowOnTheFieldAndAPickClosesIt) {
    auto widget = fieldWidget("");
    open(*widget);
    ASSERT_NE(widget->popover(), nullptr);
    EXPECT_TRUE(widget->field().isSearchPresented());
    auto* popover = widget->popover();
    // Both sides are compared in screen coordinates because the field and the popover are
    // different windows. The arrow's tip touches the middle of the field's lower edge, and the
    // panel starts one arrow length below that.
    const QPoint bottomMiddle = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height()));
    EXPECT_EQ(popover->mapToGlobal(popover->currentPlacement().arrowTip), bottomMiddle);
    EXPECT_EQ(widget->panel()->size(), QSize(340, 420));
    EXPECT_EQ(widget->panel()->mapToGlobal(QPoint(0, 0)).y(), bottomMiddle.y() + platform::ui::Popover::arrowLength);
    EXPECT_EQ(widget->panel()->model().inputs().selectedProviderID, std::nullopt);

    // Chooses on the panel's model instead of clicking a row, so this test does not depend on
    // where the list draws its rows.
    widget->panel()->model().choose(models[1]);
    QApplication::processEvents();
    EXPECT_EQ(picked, std::vector<AIModelReference>{models[1]});
    EXPECT_EQ(widget->popover(), nullptr);
    EXPECT_FALSE(widget->field().isSearchPresented());
}

TEST_F(ModelPickerFieldWidgetUiTest, EscapeClosesWithoutAPick) {
    auto widget = fieldWidget("");
    open(*widget);
    ASSERT_NE(widget->popover(), nullptr);
    // The key goes to the popover and not to the field, which has to learn of the closing and
    // reset its own state.
    QTest::keyClick(widget->popover(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(widget->popover(), nullptr);
    EXPECT_FALSE(widget->field().isSearchPresented());
}

TEST_F(ModelPickerFieldWidgetUiTest, TheProvidersIconSitsCentredInTheLogoColumnAndReachesThePanelsTabs) {
    std::vector<std::string> asked;
    // The function returns a new widget without a parent; the field takes it over as its child,
    // which the parent check below confirms.
    const ProviderIconFunction logo = [&](const std::string& providerID) -> QWidget* {
        asked.push_back(providerID);
        return new LogoStandIn({20, 20});
    };
    struct Case {
        const char* name;
        Optional provider;
        bool hasIcon;
    };
    for (const Case& c : {Case{"with a provider", "P", true}, Case{"without one: the placeholder square", std::nullopt, false}}) {
        asked.clear();
        auto widget = fieldWidget("Zeta 2", c.provider, logo);
        ASSERT_EQ(widget->icon() != nullptr, c.hasIcon) << c.name;
        if (c.hasIcon) {
            EXPECT_EQ(widget->icon()->parentWidget(), widget.get()) << c.name;
            // With the field 30 high, a logo of 20 leaves (30 - 20) / 2 = 5 above and below, and
            // it has the same 5 at its left.
            EXPECT_EQ(widget->icon()->geometry(), QRect(5, 5, 20, 20)) << c.name;
            // Without this attribute the icon would take the mouse press itself, and a click on
            // the logo would not open the field.
            EXPECT_TRUE(widget->icon()->testAttribute(Qt::WA_TransparentForMouseEvents)) << c.name;
            // Exactly one request: asking again would create a second logo widget.
            EXPECT_EQ(asked, std::vector<std::string>{"P"}) << c.name;
        } else {
            EXPECT_TRUE(asked.empty()) << c.name;
        }
    }
}

TEST_F(ModelPickerFieldWidgetUiTest, HoverMovesOnlyTheBorderOnItsSpring) {
    auto widget = fieldWidget("Zeta 2");
    EXPECT_DOUBLE_EQ(widget->borderOpacity(), 0.08);
    // The event is sent by hand, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget.get(), &enter);
    EXPECT_TRUE(widget->isHovered());
    EXPECT_FALSE(widget->field().isSearchPresented());
    frames(0.05);
    // Shortly after entering, the opacity must lie strictly between its two ends, which proves
    // that it is animated and does not jump.
    EXPECT_GT(widget->borderOpacity(), 0.08);
    EXPECT_LT(widget->borderOpacity(), 0.18);
    frames(0.5);
    EXPECT_NEAR(widget->borderOpacity(), 0.18, 0.001);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget.get(), &leave);
    frames(0.5);
    EXPECT_NEAR(widget->borderOpacity(), 0.08, 0.001);
    // After a full round of hovering the size is still the computed width and a height of 30.
    EXPECT_EQ(widget->size(), QSize(static_cast<int>(widget->field().width()), 30));
}

TEST_F(ModelPickerFieldWidgetUiTest, Screenshots) {
    for (const bool dark : {false, true}) {
        const std::string scheme = dark ? "-dark" : "-light";
        const QPalette palette =
            platform::ui::FormwellStyle::palette(dark ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light);
        auto placeholder = fieldWidget("");
        // Set on each widget by itself, so the dark round does not change the application's
        // palette for other tests.
        placeholder->setPalette(palette);
        platform::ui::testing::saveScreenshot(*placeholder, "field-placeholder" + scheme);
        auto chosen = fieldWidget("Zeta 2", "P", [](const std::string&) { return new LogoStandIn({20, 20}); });
        chosen->setPalette(palette);
        platform::ui::testing::saveScreenshot(*chosen, "field-model" + scheme);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(chosen.get(), &enter);
        // Lets the border's spring come to rest, so the picture shows the final hover state and
        // not a frame on the way.
        frames(0.5);
        platform::ui::testing::saveScreenshot(*chosen, "field-hovered" + scheme);
    }
}

}  // namespace
}  // namespace scoutlane

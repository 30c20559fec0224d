#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>
#include <mireluneoverlays/Lumaglaze/ThinkingGlowMetalView.h>
#include <mireluneoverlays/Lumaglaze/ThinkingGlowRenderer.h>
#include <mireluneoverlays/Lumaglaze/ThinkingGlowShaderSource.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using namespace mireluneoverlays;
using platform::Duration;

// Counts frames and keeps what each was asked to draw.
class CountingRenderer final : public ThinkingGlowFrameRenderer {
public:
    // The count is kept by reference because the view owns its renderer, while the tests go on
    // reading the number from the fixture.
    explicit CountingRenderer(int& frames) : frames_(frames) {}
    QImage render(const ThinkingGlowUniforms&, QSize pixelSize) override {
        ++frames_;
        QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(80, 120, 255, 160));
        return image;
    }

private:
    int& frames_;
};

class LumaglazeUiTest : public ::testing::Test {
protected:
    LumaglazeUiTest() {
        // Qt needs an application object before the first widget is created.
        platform::ui::testing::ensureWidgetApplication();
        ThinkingGlowMetalView::setRendererFactory([this] { return std::make_unique<CountingRenderer>(frames); });
    }
    ~LumaglazeUiTest() override {
        // The factory captured this fixture, so leaving it installed would let a later view call
        // into a destroyed object.
        ThinkingGlowMetalView::setRendererFactory(nullptr);
        platform::ui::setReduceMotionOverride(std::nullopt);
    }
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }

    int frames = 0;
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
};

TEST_F(LumaglazeUiTest, TheGlassViewKeepsItsValuesInRange) {
    LiquidGradientGlassView view;
    view.show();
    struct Case {
        double speed, speedStored;
        double particles, particlesStored;
    };
    // Speeds are held to 5 … 12 and particle counts to 0 … 100. NAN needs a case of its own
    // because it compares false with both limits; it is stored as 0.
    for (const Case c : {Case{3, 5, -4, 0}, Case{20, 12, 250, 100}, Case{7, 7, NAN, 0}, Case{12, 12, 36, 36}}) {
        view.setThinkingAnimationSpeed(c.speed);
        view.setParticleCount(c.particles);
        EXPECT_EQ(view.thinkingAnimationSpeed(), c.speedStored);
        EXPECT_EQ(view.particleCount(), c.particlesStored);
        // The glow receives the limited value, not the one passed in.
        EXPECT_EQ(view.thinkingGlowView().animationSpeed(), c.speedStored);
        EXPECT_EQ(view.thinkingGlowView().particleCount(), c.particlesStored);
    }
    // The fade start is the middle of the three locations. Holding it to 0 … 1 keeps them in
    // ascending order.
    view.setFadeStartPosition(-0.2);
    EXPECT_EQ(view.gradientLocations(), (std::array<double, 3>{0, 0, 1}));
    view.setFadeStartPosition(1.4);
    EXPECT_EQ(view.gradientLocations(), (std::array<double, 3>{0, 1, 1}));
    // Radius 0 keeps the glass square. Any other radius differs between the layers: with 18, the
    // glass gets 24 while the glow keeps 18.
    view.setCornerRadius(0);
    EXPECT_EQ(view.glassCornerRadius(), 0);
    view.setCornerRadius(18);
    EXPECT_EQ(view.glassCornerRadius(), 24);
    EXPECT_EQ(view.thinkingGlowView().glowCornerRadius(), 18);
    // A view 60 high gets a 60-point band; 200 high, a 76-point band at the bottom.
    view.resize(300, 60);
    EXPECT_EQ(view.thinkingGlowView().geometry(), QRect(0, 0, 300, 60));
    view.resize(300, 200);
    EXPECT_EQ(view.thinkingGlowView().geometry(), QRect(0, 124, 300, 76));
}

TEST_F(LumaglazeUiTest, ApplyingTheLookSetsEveryValueAndThinkingTwiceActivatesOnce) {
    QWidget host;
    host.resize(320, 90);
    const Lumaglaze look{Qt::black, 0.6, LiquidGradientState::thinking, 10, 36, 19, std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt, 18};
    LiquidGradientGlassView* view = liquidGradient(host, look);
    host.show();
    EXPECT_EQ(view->geometry(), host.rect());
    EXPECT_EQ(view->variant(), 19);
    EXPECT_EQ(view->thinkingAnimationSpeed(), 10);
    EXPECT_TRUE(view->thinkingGlowView().isActive());
    // The clock does not move between this count and the next, so a difference could come only
    // from an immediate redraw.
    const int afterFirst = frames;
    look.applyAll(*view);
    EXPECT_EQ(frames, afterFirst);  // nothing changed, nothing redrawn
    view->setState(LiquidGradientState::idle);
    EXPECT_FALSE(view->thinkingGlowView().isActive());
}

TEST_F(LumaglazeUiTest, ConfiguringChangesOnlyWhatIsGiven) {
    LiquidGradientGlassView view;
    // The speed of 20 is limited to 12 here too, as it is through the setter.
    view.configure({std::nullopt, 0.3, std::nullopt, 20.0, std::nullopt, 23});
    EXPECT_EQ(view.fadeStartPosition(), 0.3);
    EXPECT_EQ(view.thinkingAnimationSpeed(), 12);
    EXPECT_EQ(view.particleCount(), LiquidGradientGlassView::defaultParticleCount);
    EXPECT_EQ(view.variant(), 23);
    EXPECT_EQ(view.gradientColor(), LiquidGradientGlassView::defaultGradientColor());
    view.configure({});
    EXPECT_EQ(view.variant(), 23);  // a private setting can be set but not cleared this way

    QWidget host;
    host.resize(200, 50);
    auto* content = new QWidget(&host);
    LiquidGradientGlassView* over = applyLiquidGradientOverlay(host, Qt::red, 0.5, LiquidGradientState::thinking, 9, 10);
    // Qt paints later siblings over earlier ones, so being last among the children puts the
    // overlay above the content.
    EXPECT_EQ(host.children().back(), over);
    EXPECT_NE(content, nullptr);
    EXPECT_TRUE(over->thinkingGlowView().isActive());
    // The host is shown before it is resized because Qt holds back resize events for hidden
    // widgets, and the overlay has to follow the new size.
    host.show();
    host.resize(300, 60);
    EXPECT_EQ(over->geometry(), QRect(0, 0, 300, 60));
}

TEST_F(LumaglazeUiTest, TheGlowFadesAndReversesFromTheOpacityOnScreen) {
    QWidget window;
    window.resize(420, 76);
    auto* glow = new ThinkingGlowMetalView(&window);
    glow->resize(420, 76);
    window.show();
    glow->setActive(true, true);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_TRUE(glow->isRendering());
    advance(0.6);
    EXPECT_NEAR(glow->layerOpacity(), 1, 1e-9);
    const int running = frames;
    // Thirty frames in 0.6 s is at least 50 a second.
    EXPECT_GE(running, 30);

    glow->setActive(false, true);
    advance(0.2);
    const double midFade = glow->layerOpacity();
    EXPECT_GT(midFade, 0);
    EXPECT_LT(midFade, 1);
    glow->setActive(true, true);  // within 0.44 s: never hidden
    // This is 0.5 s after the switch-off, so a hide still pending from it would have struck at
    // 0.44 s. Staying visible shows that switching on again cancels it.
    advance(0.3);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_GT(glow->layerOpacity(), midFade);
    advance(1);
    EXPECT_TRUE(glow->isVisible());

    glow->setActive(true, true);  // a second switch-on does nothing
    glow->setActive(false, true);
    // 0.43 s and then 0.45 s, on either side of the hide at 0.44 s.
    advance(0.43);
    EXPECT_TRUE(glow->isVisible());
    advance(0.02);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_FALSE(glow->isRendering());
}

TEST_F(LumaglazeUiTest, UnderReduceMotionTheGlowDrawsOneStillFrame) {
    platform::ui::setReduceMotionOverride(true);
    QWidget window;
    auto* glow = new ThinkingGlowMetalView(&window);
    glow->resize(420, 76);
    window.show();
    glow->setActive(true, true);
    // The frame is drawn by the switch-on itself, since the clock has not moved yet.
    EXPECT_EQ(frames, 1);
    advance(1);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(glow->isRendering());
    const float time = glow->lastUniforms().time;
    glow->setParticleCount(12);  // a change redraws once, with time standing still
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(glow->lastUniforms().time, time);
    glow->setParticleCount(12);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(glow->lastUniforms().reduceMotion, 1);
}

TEST_F(LumaglazeUiTest, AnimationTimeWrapsAt4096Seconds) {
    QWidget window;
    auto* glow = new ThinkingGlowMetalView(&window);
    glow->resize(100, 40);
    // Animation time runs at the speed times real time, so the highest speed reaches the wrap
    // soonest.
    glow->setAnimationSpeed(12);
    window.show();
    glow->setActive(true, false);
    // 4096 / 12 is about 341.3 s. One more second brings the animation time to about 4108, which
    // the renderer receives as about 12. The view's own time keeps growing and is wrapped just for
    // the uniforms.
    advance(4096.0 / 12 + 1);
    EXPECT_GT(glow->animationTime(), 4096);
    EXPECT_NEAR(glow->lastUniforms().time, std::fmod(glow->animationTime(), 4096), 1e-2);
    EXPECT_LT(glow->lastUniforms().time, 20);
}

TEST_F(LumaglazeUiTest, WithoutAShaderThereIsNoRendererAndTheGlowStillFades) {
    EXPECT_THROW(ThinkingGlowRenderer("/nonexistent/ThinkingGlowShaders.glsl"), FileNotFoundError);
    // Replaces the fixture's factory. Returning null tells the view to go without a renderer, so
    // the exception must be caught here and not reach the widget.
    ThinkingGlowMetalView::setRendererFactory([]() -> std::unique_ptr<ThinkingGlowFrameRenderer> {
        try {
            return std::make_unique<ThinkingGlowRenderer>("/nonexistent/ThinkingGlowShaders.glsl");
        } catch (const base::Error&) {
            return nullptr;
        }
    });
    QWidget window;
    auto* glow = new ThinkingGlowMetalView(&window);
    glow->resize(100, 40);
    window.show();
    EXPECT_FALSE(glow->hasRenderer());
    glow->setActive(true, true);
    advance(0.6);
    EXPECT_TRUE(glow->isVisible());
    // The fade runs on the scheduler and does not depend on frames being drawn.
    EXPECT_NEAR(glow->layerOpacity(), 1, 1e-9);
    glow->setActive(false, true);
    advance(0.5);
    EXPECT_FALSE(glow->isVisible());
}

TEST_F(LumaglazeUiTest, AShaderWithoutItsFragmentFunctionIsRefused) {
    platform::testing::TemporaryDirectory folder;
    const auto path = folder / "ThinkingGlowShaders.glsl";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the renderer reads it.
    std::ofstream(path) << "vec4 thinkingGlowFullscreenTriangle(int id) { return vec4(0.0); }\n";
    try {
        ThinkingGlowRenderer renderer(path);
        FAIL() << "a renderer without a fragment function";
    } catch (const ThinkingGlowRendererError& error) {
        EXPECT_EQ(error.code(), ThinkingGlowRendererError::Code::shaderFunctionUnavailable);
    }
}

struct LumaglazeOnXServer : ::testing::Test {
    static constexpr platform::testing::XServerSetup xServer{"1280x800x24", false};
};

MIRELUNE_X_SERVER_TEST_F(LumaglazeIntegrationTest, LumaglazeOnXServer, TheBundledShaderDrawsAGlowUnderLlvmpipe) {
    // Mesa reads this variable when it sets up OpenGL, so it has to be set before the renderer is
    // created.
    platform::testing::ScopedEnvironment software("LIBGL_ALWAYS_SOFTWARE", "1");
    platform::ui::testing::ensureWidgetApplication();
    ThinkingGlowRenderer renderer(ThinkingGlowShaderSource::bundledPath());
    ThinkingGlowUniforms uniforms;
    // The resolution is in pixels and the view size in points: 840 × 152 over 420 × 76 is a scale
    // of 2. The size passed to render matches the resolution.
    uniforms.resolution[0] = 840;
    uniforms.resolution[1] = 152;
    uniforms.viewSize[0] = 420;
    uniforms.viewSize[1] = 76;
    uniforms.time = 3;
    uniforms.cornerRadius = 18;
    uniforms.particleCount = 36;
    const QImage frame = renderer.render(uniforms, {840, 152});
    ASSERT_EQ(frame.size(), QSize(840, 152));
    // Sampling every fourth pixel each way gives 210 × 38 = 7980 samples, of which more than 100
    // must have some opacity. Exact colours are not compared.
    int lit = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) lit += qAlpha(frame.pixel(x, y)) > 0;
    EXPECT_GT(lit, 100);

    // The glass on a window of this display, idle and thinking, for people to look at.
    for (const auto state : {LiquidGradientState::idle, LiquidGradientState::thinking}) {
        QWidget host;
        host.setStyleSheet("background: #5a6a7a");
        host.resize(420, 90);
        LiquidGradientGlassView* glass =
            liquidGradient(host, {Qt::black, 0.6, state, 10, 36, 19, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 18});
        host.show();
        // There is no manual clock here, so events are processed until the fade-in has really
        // finished. Otherwise the screenshot could catch a faint glow. The idle glass has nothing
        // to wait for.
        platform::testing::eventually([&] {
            QApplication::processEvents();
            return state == LiquidGradientState::idle || glass->thinkingGlowView().layerOpacity() >= 1;
        });
        EXPECT_EQ(glass->thinkingGlowView().hasRenderer(), true);
        platform::ui::testing::saveScreenshot(host, state == LiquidGradientState::idle ? "glass-idle" : "glass-thinking");
    }
}

}  // namespace

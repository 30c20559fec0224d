#pragma once

#include <mireluneoverlays/Lumaglaze/ThinkingGlowRenderer.h>

#include <platform/Clock.h>
#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>
#include <platform/ui/FrameClock.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mireluneoverlays {

// The animated glow of the thinking state: redrawn 60 times a second on the frame clock while
// active and in a window (one still frame when motion is reduced), faded in over 0.55 s and out
// over 0.42 s. Without a renderer it still shows, hides and fades, and stays transparent.
// Main thread.
class ThinkingGlowMetalView final : public QWidget {
    Q_OBJECT

public:
    using RendererFactory = std::function<std::unique_ptr<ThinkingGlowFrameRenderer>()>;

    // Starts hidden and transparent, with the renderer of the installed factory, or an OpenGL one
    // over the bundled shader; none when that cannot be made.
    explicit ThinkingGlowMetalView(QWidget* parent = nullptr);
    ~ThinkingGlowMetalView() override;

    // The renderer factory of views made from now on (null: the OpenGL one); tests install fakes.
    static void setRendererFactory(RendererFactory factory);

    void setActive(bool active, bool animated);
    bool isActive() const { return isActive_; }
    bool isRendering() const { return isRendering_; }
    bool hasRenderer() const { return renderer_ != nullptr; }

    double glowCornerRadius() const { return glowCornerRadius_; }
    void setGlowCornerRadius(double radius);
    double animationSpeed() const { return storedAnimationSpeed_; }
    void setAnimationSpeed(double speed);
    double particleCount() const { return storedParticleCount_; }
    void setParticleCount(double count);

    // The layer's opacity as on screen, 0 … 1.
    double layerOpacity() const { return opacity_.value(); }
    double animationTime() const { return animationTime_; }
    // What the last frame passed to the renderer.
    const ThinkingGlowUniforms& lastUniforms() const { return lastUniforms_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isInWindow() const;
    void watchWindow();
    void windowChanged();
    double scale() const;
    QSize pixelSize() const;
    void renderFrame();
    void startRendering();
    void stopRendering();
    void animateOpacity(double target, double duration);

    std::unique_ptr<ThinkingGlowFrameRenderer> renderer_;
    platform::ui::FrameClock::Subscription renderTimer_;
    std::uint64_t activityToken_ = 0;
    double storedAnimationSpeed_ = 8;
    double storedParticleCount_ = 0;
    double animationTime_ = 0;
    std::optional<platform::Duration> previousFrameTime_;
    bool isActive_ = false;
    bool isRendering_ = false;
    double glowCornerRadius_ = 0;
    platform::ui::AnimatedValue<double> opacity_;
    QImage frame_;
    QObject* watchedWindow_ = nullptr;
    ThinkingGlowUniforms lastUniforms_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mireluneoverlays

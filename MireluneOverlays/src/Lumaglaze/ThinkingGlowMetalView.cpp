#include <mireluneoverlays/Lumaglaze/ThinkingGlowMetalView.h>

#include <mireluneoverlays/Lumaglaze/ThinkingGlowShaderSource.h>

#include <platform/ui/Appearance.h>

#include <QEvent>
#include <QResizeEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

constexpr double fadeInDuration = 0.55;
constexpr double fadeOutDuration = 0.42;
constexpr platform::Duration hideAfterFade{0.42 + 0.02};
constexpr double longestFrameStep = 0.1;
constexpr double timeWrap = 4096;

ThinkingGlowMetalView::RendererFactory& installedFactory() {
    static ThinkingGlowMetalView::RendererFactory factory;
    return factory;
}

std::unique_ptr<ThinkingGlowFrameRenderer> makeRenderer() {
    if (installedFactory()) return installedFactory()();
    try {
        return std::make_unique<ThinkingGlowRenderer>(ThinkingGlowShaderSource::bundledPath());
    } catch (const base::Error&) {
        return nullptr;  // no glow, silently: the view stays transparent
    }
}

}  // namespace

ThinkingGlowMetalView::ThinkingGlowMetalView(QWidget* parent)
    : QWidget(parent), renderer_(makeRenderer()), opacity_(0.0, [this](const double&) { update(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    watchWindow();
}

ThinkingGlowMetalView::~ThinkingGlowMetalView() {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    stopRendering();
}

void ThinkingGlowMetalView::setRendererFactory(RendererFactory factory) { installedFactory() = std::move(factory); }

bool ThinkingGlowMetalView::isInWindow() const { return window() != this && window()->isVisible(); }

double ThinkingGlowMetalView::scale() const { return std::max(devicePixelRatioF(), 1.0); }

QSize ThinkingGlowMetalView::pixelSize() const {
    return {int(std::max(std::round(width() * scale()), 1.0)), int(std::max(std::round(height() * scale()), 1.0))};
}

void ThinkingGlowMetalView::setGlowCornerRadius(double radius) {
    if (radius == glowCornerRadius_) return;
    glowCornerRadius_ = radius;
    renderFrame();
}

void ThinkingGlowMetalView::setAnimationSpeed(double speed) {
    if (speed == storedAnimationSpeed_) return;
    storedAnimationSpeed_ = speed;
    renderFrame();
}

void ThinkingGlowMetalView::setParticleCount(double count) {
    if (count == storedParticleCount_) return;
    storedParticleCount_ = count;
    renderFrame();
}

void ThinkingGlowMetalView::renderFrame() {
    if (isHidden() || !renderer_) return;
    const bool still = platform::ui::reduceMotion();
    const platform::Duration now = platform::Scheduler::shared().uptime();
    if (previousFrameTime_ && !still)
        animationTime_ += storedAnimationSpeed_ * std::clamp((now - *previousFrameTime_).count(), 0.0, longestFrameStep);
    previousFrameTime_ = now;
    if (width() <= 0 || height() <= 0) return;
    const QSize pixels = pixelSize();
    ThinkingGlowUniforms uniforms;
    uniforms.resolution[0] = float(pixels.width());
    uniforms.resolution[1] = float(pixels.height());
    uniforms.viewSize[0] = float(width());
    uniforms.viewSize[1] = float(height());
    uniforms.time = float(std::fmod(animationTime_, timeWrap));
    uniforms.cornerRadius = float(std::max(glowCornerRadius_, 0.0));
    uniforms.intensity = 1;
    uniforms.reduceMotion = still ? 1 : 0;
    uniforms.particleCount = float(storedParticleCount_);
    lastUniforms_ = uniforms;
    frame_ = renderer_->render(uniforms, pixels);
    frame_.setDevicePixelRatio(scale());
    update();
}

void ThinkingGlowMetalView::startRendering() {
    if (!renderer_) return;
    renderFrame();
    if (platform::ui::reduceMotion()) return;
    if (!renderTimer_ && isInWindow()) {
        renderTimer_ = platform::ui::FrameClock::shared().subscribe([this](platform::Duration) { renderFrame(); });
        isRendering_ = true;
    }
}

void ThinkingGlowMetalView::stopRendering() {
    renderTimer_.reset();
    previousFrameTime_.reset();
    isRendering_ = false;
}

void ThinkingGlowMetalView::animateOpacity(double target, double duration) {
    if (duration > 0)
        opacity_.animate(target, platform::ui::Animation::easeInOut(duration));
    else
        opacity_.set(target);
}

void ThinkingGlowMetalView::setActive(bool active, bool animated) {
    if (active == isActive_ && animated) return;
    isActive_ = active;
    const std::uint64_t token = ++activityToken_;
    if (active) {
        show();
        startRendering();
        animateOpacity(1, animated ? fadeInDuration : 0);
        return;
    }
    animateOpacity(0, animated ? fadeOutDuration : 0);
    if (!animated) {
        stopRendering();
        hide();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    platform::Scheduler::shared().after(hideAfterFade, [this, alive, token] {
        if (!alive.lock() || token != activityToken_ || isActive_) return;
        stopRendering();
        hide();
    });
}

// The window the view is in shows and hides it: its top-level's show and hide events are the
// view's entering and leaving a window.
void ThinkingGlowMetalView::watchWindow() {
    QObject* top = window();
    if (top == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top == this ? nullptr : top;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

void ThinkingGlowMetalView::windowChanged() {
    if (isInWindow() && isActive_)
        startRendering();
    else if (!isInWindow())
        stopRendering();
}

bool ThinkingGlowMetalView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) windowChanged();
    return QWidget::eventFilter(watched, event);
}

bool ThinkingGlowMetalView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        watchWindow();
        windowChanged();
    }
    if (event->type() == QEvent::ScreenChangeInternal) renderFrame();
    return handled;
}

void ThinkingGlowMetalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The first layout only fits the drawable: switching on draws the first frame.
    if (event->oldSize().isValid() && event->oldSize() != event->size()) renderFrame();
}

void ThinkingGlowMetalView::paintEvent(QPaintEvent*) {
    if (frame_.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(layerOpacity());
    painter.drawImage(QPointF(0, 0), frame_);
}

}  // namespace mireluneoverlays

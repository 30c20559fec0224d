#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>

#include <mireluneoverlays/Lumaglaze/ThinkingGlowMetalView.h>

#include <platform/ui/Paint.h>

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

constexpr double minimumThinkingAnimationSpeed = 5;
constexpr double maximumThinkingAnimationSpeed = 12;

// Keeps a glass view filling its host, behind (or over) the host's other children.
class FillsHost final : public QObject {
public:
    FillsHost(QWidget& host, QWidget& fill, bool behind) : QObject(&fill), fill_(fill), behind_(behind) { host.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fill_.setGeometry(static_cast<QWidget*>(watched)->rect());
        if (event->type() == QEvent::ChildAdded) behind_ ? fill_.lower() : fill_.raise();
        return false;
    }

private:
    QWidget& fill_;
    bool behind_;
};

}  // namespace

LiquidGradientGlassView::LiquidGradientGlassView(QWidget* parent) : QWidget(parent), thinkingGlowView_(new ThinkingGlowMetalView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    thinkingGlowView_->setGlowCornerRadius(cornerRadius_);
    thinkingGlowView_->setAnimationSpeed(std::clamp(storedThinkingAnimationSpeed_, minimumThinkingAnimationSpeed, maximumThinkingAnimationSpeed));
    thinkingGlowView_->setParticleCount(std::clamp(storedParticleCount_, minimumParticleCount, maximumParticleCount));
    thinkingGlowView_->setActive(state_ == LiquidGradientState::thinking, false);
}

void LiquidGradientGlassView::setGradientColor(const QColor& color) {
    gradientColor_ = color;
    update();
}

void LiquidGradientGlassView::setFadeStartPosition(double position) {
    fadeStartPosition_ = position;
    update();
}

void LiquidGradientGlassView::setGradientEnabled(bool enabled) {
    isGradientEnabled_ = enabled;
    update();
}

void LiquidGradientGlassView::setState(LiquidGradientState state) {
    if (state == state_) return;
    state_ = state;
    thinkingGlowView_->setActive(state == LiquidGradientState::thinking, true);
}

void LiquidGradientGlassView::setThinkingAnimationSpeed(double speed) {
    const double clamped = std::clamp(speed, minimumThinkingAnimationSpeed, maximumThinkingAnimationSpeed);
    if (clamped == storedThinkingAnimationSpeed_) return;
    storedThinkingAnimationSpeed_ = clamped;
    thinkingGlowView_->setAnimationSpeed(clamped);
}

void LiquidGradientGlassView::setParticleCount(double count) {
    const double clamped = std::isnan(count) ? minimumParticleCount : std::clamp(count, minimumParticleCount, maximumParticleCount);
    if (clamped == storedParticleCount_) return;
    storedParticleCount_ = clamped;
    thinkingGlowView_->setParticleCount(clamped);
}

void LiquidGradientGlassView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    thinkingGlowView_->setGlowCornerRadius(radius);
    update();
}

void LiquidGradientGlassView::configure(const LiquidGradientConfiguration& c) {
    if (c.color) setGradientColor(*c.color);
    if (c.fadeStartPosition) setFadeStartPosition(*c.fadeStartPosition);
    if (c.thinkingAnimationSpeed) setThinkingAnimationSpeed(*c.thinkingAnimationSpeed);
    if (c.particleCount) setParticleCount(*c.particleCount);
    if (c.state) setState(*c.state);
    if (c.variant) setVariant(c.variant);
    if (c.scrimState) setScrimState(c.scrimState);
    if (c.subduedState) setSubduedState(c.subduedState);
    if (c.adaptiveAppearance) setAdaptiveAppearance(c.adaptiveAppearance);
    if (c.contentLensing) setContentLensing(c.contentLensing);
    if (c.disableEmbeddingCount) setDisableEmbeddingCount(c.disableEmbeddingCount);
    if (c.glassStyle) setGlassStyle(*c.glassStyle);
    if (c.cornerRadius) setCornerRadius(*c.cornerRadius);
}

std::array<double, 3> LiquidGradientGlassView::gradientLocations() const {
    return {0.0, float(std::clamp(fadeStartPosition_, 0.0, 1.0)), 1.0};
}

void LiquidGradientGlassView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double band = std::min(double(height()), glowBandHeight);
    thinkingGlowView_->setGeometry(0, int(height() - band), width(), int(band));
    thinkingGlowView_->setGlowCornerRadius(cornerRadius_);
}

void LiquidGradientGlassView::paintEvent(QPaintEvent*) {
    namespace Paint = platform::ui::Paint;
    QPainter painter(this);
    const QPainterPath shape = Paint::roundedRect(rect(), cornerRadius_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, Paint::black(glassBackdropOpacity));
    if (!isGradientEnabled_) return;
    const auto locations = gradientLocations();
    QColor clear = gradientColor_;
    clear.setAlphaF(0);
    Paint::fillLinearGradient(painter, shape, QPointF(0, 0), QPointF(0, height()),
                              {{locations[0], gradientColor_}, {locations[1], gradientColor_}, {locations[2], clear}});
}

void Lumaglaze::applyAll(LiquidGradientGlassView& view) const {
    view.setGradientColor(color);
    view.setFadeStartPosition(fadeStartPosition);
    view.setThinkingAnimationSpeed(thinkingAnimationSpeed);
    view.setParticleCount(particleCount);
    view.setState(state);
    view.setVariant(variant);
    view.setScrimState(scrimState);
    view.setSubduedState(subduedState);
    view.setAdaptiveAppearance(adaptiveAppearance);
    view.setContentLensing(contentLensing);
    view.setDisableEmbeddingCount(disableEmbeddingCount);
    view.setCornerRadius(cornerRadius);
}

LiquidGradientGlassView* applyLiquidGradientOverlay(QWidget& view, const QColor& color, double fadeStartPosition, LiquidGradientState state,
                                                    double thinkingAnimationSpeed, double particleCount) {
    auto* glass = new LiquidGradientGlassView(&view);
    glass->setGeometry(view.rect());
    glass->configure({color, fadeStartPosition, state, thinkingAnimationSpeed, particleCount});
    glass->raise();
    glass->show();
    new FillsHost(view, *glass, false);
    return glass;
}

LiquidGradientGlassView* liquidGradient(QWidget& host, const Lumaglaze& look) {
    auto* view = new LiquidGradientGlassView(&host);
    look.applyAll(*view);
    view->setGeometry(host.rect());
    view->lower();
    view->show();
    new FillsHost(host, *view, true);
    return view;
}

}  // namespace mireluneoverlays

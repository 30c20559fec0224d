/*
 * Paints an animated orb of glow, swirl and glass, and asks for frames only while there is
 * something to draw. During those frames the loudest band drives level_, presence_ fades the orb
 * in and out, and stretch_ deforms it when its window moves. paintEvent gathers these values into
 * one opacity and one transform, then draws the layers around the origin from back to front.
 */
#include <platform/ui/LiquidGlassOrbContainer.h>

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QConicalGradient>

#include <cmath>
#include <numbers>

namespace platform::ui {

namespace {

// What the orb's drawing reaches past its own size: its glow.
constexpr double glowMargin = 96;
constexpr double showDuration = 0.25;

}  // namespace

LiquidGlassOrbContainer::LiquidGlassOrbContainer(double size, const void*, double gradientFadePosition, QWidget* parent)
    : QWidget(parent),
      size_(size),
      gradientFadePosition_(gradientFadePosition),
      presence_(0.0, [this](const double&) { update(); }),
      stretch_(0.0, [this](const double&) { update(); }),
      level_(0.0) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QSizeF LiquidGlassOrbContainer::requiredViewSize() const {
    // The side of a square that holds the orb at its largest listening scale plus the glow: size
    // 100 and a maximum of 1.5 give 150 + 96 = 246.
    const double side = std::ceil(size_ * maxListenScale_ + glowMargin);
    return {side, side};
}

void LiquidGlassOrbContainer::setDisplayVisible(bool visible, bool animated) {
    displayVisible_ = visible;
    const double target = visible ? 1 : 0;
    if (animated)
        presence_.animate(target, Animation::easeInOut(showDuration), [this] { updateFrames(); });
    else
        presence_.set(target);
    // This call starts the frames at once. On an animated hide presence_ is still above zero here,
    // so it takes the completion call above to release them after the fade.
    updateFrames();
}

void LiquidGlassOrbContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The orb may have moved to another window since it was last shown; the filter that notices
    // moves has to follow it.
    if (watchedWindow_ != window()) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    updateFrames();
}

void LiquidGlassOrbContainer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateFrames();
}

// Frames run while the orb shows (or is fading): it is never idle on screen.
void LiquidGlassOrbContainer::updateFrames() {
    const bool drawing = isVisible() && (displayVisible_ || presence_.value() > 0);
    // A subscription already held is kept, so repeated calls do not add a second one; resetting
    // frames_ ends it.
    if (drawing && !frames_)
        frames_ = FrameClock::shared().subscribe([this](Duration) {
            const float loudest = std::max({bands_.low, bands_.mid, bands_.high});
            // The spring gets a new target each frame, so level_ glides after the sound and sinks
            // to zero outside listening.
            level_.animate(mode_ == OrbMode::listening ? loudest : 0.0, Animation::spring(0.18, 0.82));
            // level_ has no change callback, unlike presence_ and stretch_, and the swirl depends
            // on time alone, so both rely on this repaint.
            update();
        });
    else if (!drawing)
        frames_.reset();
}

bool LiquidGlassOrbContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Move && motionStretchEnabled_) {
        // Each move jumps to full stretch and springs back from there. The event itself is passed
        // on.
        stretch_.set(1);
        stretch_.animate(0, Animation::spring(0.3, 0.6));
    }
    return QWidget::eventFilter(watched, event);
}

double LiquidGlassOrbContainer::scaleNow(double time) const {
    switch (mode_) {
    // Swings between 0.97 and 1.03 over a period of 3.2; working swings less, 0.98 to 1.02, but
    // faster, over 0.9.
    case OrbMode::idle: return 1 + 0.03 * std::sin(time * 2 * std::numbers::pi / 3.2);
    // With a maximum of 1.5 and a level of 0.5 the scale is 1 + 0.5 * 0.5 = 1.25.
    case OrbMode::listening: return audioScaleEnabled_ ? 1 + (maxListenScale_ - 1) * level_.value() : 1;
    case OrbMode::working: return 1 + 0.02 * std::sin(time * 2 * std::numbers::pi / 0.9);
    }
    return 1;
}

void LiquidGlassOrbContainer::paintEvent(QPaintEvent*) {
    const double presence = presence_.value();
    if (presence <= 0) return;
    const double time = FrameClock::shared().uptime().count();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(presence);
    painter.translate(width() / 2.0, height() / 2.0);
    // The orb grows as it fades in: a presence of 0.5 draws it at 0.8 of its scale, 1 at the full
    // scale.
    const double scale = scaleNow(time) * (0.6 + 0.4 * presence);
    // A full stretch draws 1.12 times the width and 0.88 times the height; a spring that swings
    // below zero turns this round.
    const double stretch = stretch_.value() * 0.12;
    painter.scale(scale * (1 + stretch), scale * (1 - stretch));
    const double radius = size_ / 2;

    // The glow around it.
    QRadialGradient glow(QPointF(0, 0), radius * 1.9);
    // 0.45 of 1.9 radii is 0.855 of the orb's radius, so the glow is at full strength under the
    // rim and fades out beyond it.
    glow.setColorAt(0.45, QColor(90, 140, 255, 110));
    glow.setColorAt(1, QColor(90, 140, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), radius * 1.9, radius * 1.9);

    // The body: a swirl of the palette, turning faster while working, fading towards its rim.
    const double turn = time * (mode_ == OrbMode::working ? 240 : 40) * (wavePreset_ == WavePreset::flowing ? 1 : -1);
    // The angle is in degrees and grows with the uptime: at time 3 a flowing orb that is not
    // working stands at 120. Other presets turn the opposite way.
    QConicalGradient swirl(QPointF(0, 0), turn);
    swirl.setColorAt(0, QColor(64, 156, 255));
    swirl.setColorAt(0.33, QColor(191, 90, 242));
    swirl.setColorAt(0.66, QColor(255, 100, 130));
    // Same colour as the first stop, so the circle closes without a seam.
    swirl.setColorAt(1, QColor(64, 156, 255));
    painter.setBrush(swirl);
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    QRadialGradient glass(QPointF(-radius * 0.3, -radius * 0.35), radius * 1.2);
    glass.setColorAt(0, QColor(255, 255, 255, 150));
    // Gradient stops lie between 0 and 1, so gradientFadePosition_ has to as well.
    glass.setColorAt(gradientFadePosition_, QColor(255, 255, 255, 20));
    glass.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(glass);
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawEllipse(QPointF(0, 0), radius - 0.5, radius - 0.5);
}

}  // namespace platform::ui

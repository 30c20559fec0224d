/*
 * Shows two round buttons that are pressed and released together in an endless cycle. A repeating
 * timer works out from the clock whether they should be held now, and on a change starts an eased
 * move of presence_ between 0 and 1, whose callback repaints the widget. Painting derives size,
 * colour, opacity and shadow from that one value. The timer runs only while the widget is shown.
 */
#include <prefalda/PairingModeButtonAnimation.h>

#include "PrefaldaStrings.h"

#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace prefalda {

namespace {

// Blends each channel linearly, alpha included: t of 0 gives from, 1 gives to.
QColor mixed(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t), float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

}  // namespace

// Each cycle begins with the held part. With a cycle of 7 and a highlight of 5, 15 seconds leave a
// remainder of 1 and count as held, while 12.5 leave 5.5 and count as released.
bool PairingModeButtonAnimation::isHeld(double elapsedSeconds, double cycleSeconds, double highlightSeconds) {
    return std::fmod(elapsedSeconds, cycleSeconds) < highlightSeconds;
}

// The starting state is set directly, so a widget created in the middle of a cycle does not begin
// with a transition. presence_ takes its first value from isHeld_, which must therefore be
// declared before it.
PairingModeButtonAnimation::PairingModeButtonAnimation(base::Date startDate, double cycleSeconds, double highlightSeconds, QWidget* parent)
    : QWidget(parent),
      startDate_(startDate),
      cycleSeconds_(cycleSeconds),
      highlightSeconds_(highlightSeconds),
      isHeld_(isHeld(platform::Scheduler::shared().now().secondsSince(startDate), cycleSeconds, highlightSeconds)),
      presence_(isHeld_ ? 1.0 : 0.0, [this](const double&) { update(); }) {
    setFixedSize(sizeHint());
}

// A pending timer callback holds this, so it has to be cancelled before the widget goes away.
PairingModeButtonAnimation::~PairingModeButtonAnimation() { stopTicking(); }

void PairingModeButtonAnimation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event can arrive while the timer is already running, and a second tick() would then
    // start a second chain of timers.
    if (!timer_) tick();
}

void PairingModeButtonAnimation::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopTicking();
}

void PairingModeButtonAnimation::stopTicking() {
    if (timer_) timer_->cancel();
    timer_.reset();
}

void PairingModeButtonAnimation::tick() {
    // Worked out from the start date instead of counting ticks, so late ticks or a time spent
    // hidden do not shift the cycle.
    const bool held = isHeld(platform::Scheduler::shared().now().secondsSince(startDate_), cycleSeconds_, highlightSeconds_);
    // Only a change starts a transition. Starting one on every tick would keep restarting the one
    // in progress.
    if (held != isHeld_) {
        isHeld_ = held;
        presence_.animate(held ? 1.0 : 0.0, platform::ui::Animation::easeInOut(transitionSeconds));
    }
    // Each tick schedules the next one, and timer_ holds the pending one so that stopTicking() can
    // end the chain.
    timer_ = platform::Scheduler::shared().after(updateInterval, [this] { tick(); });
}

void PairingModeButtonAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double spacing = 28, face = 44;
    // Centre of the left button when the pair is centred in the widget. The two faces and the gap
    // take 2 * 44 + 28 = 116, so a width of 160 would put the centres at 22 + 22 = 44 and 44 + 72
    // = 116.
    const double left = (width() - 2 * face - spacing) / 2 + face / 2;
    paintButton(painter, {left, 34}, "plus", false, localized("Onboarding.PairingGuideButtonVolumeUp"));
    paintButton(painter, {left + face + spacing, 34}, "play.fill", true, localized("Onboarding.PairingGuideButtonBack"));
}

void PairingModeButtonAnimation::paintButton(QPainter& painter, QPointF centre, const char* glyph, bool mirrored, const std::string& caption) {
    const double t = presence_.value();
    // Held buttons grow by a tenth, from a radius of 22 to 24.2.
    const double radius = 22 * (1.0 + 0.1 * t);
    painter.save();
    painter.setOpacity(0.85 + 0.15 * t);
    if (t > 0) {
        // A soft shadow made of three translucent discs, the largest first. They overlap towards
        // the middle, so the shade fades outwards. Fully held, each has an alpha of int(255 * 0.35
        // / 4) = 22 and the outermost reaches 24.2 + 7.5 = 31.7 from the centre.
        for (int ring = 3; ring >= 1; --ring) {
            QColor shadow(0, 0, 0, int(255 * 0.35 * t / 4));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow);
            painter.drawEllipse(centre, radius + ring * 2.5, radius + ring * 2.5);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(mixed(QColor::fromRgbF(0.35f, 0.35f, 0.35f), Qt::black, t));
    painter.drawEllipse(centre, radius, radius);
    // With the origin at the button's centre, the negative scale flips the glyph in place.
    // restore() undoes this along with the opacity before the caption is drawn, which would
    // otherwise be mirrored too.
    painter.translate(centre);
    if (mirrored) painter.scale(-1, 1);
    const double glyphSide = 18 * (1.0 + 0.1 * t);
    platform::ui::Icons::draw(painter, glyph, QRectF(-glyphSide / 2, -glyphSide / 2, glyphSide, glyphSide), Qt::white,
                              platform::ui::semiboldWeight);
    painter.restore();
    painter.setFont(platform::ui::qFont(platform::ui::FontSpec::system(11, platform::ui::mediumWeight)));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The caption starts 32 below the centre whatever t is, so it stays still while the button
    // grows, just clear of the shadow's 31.7.
    painter.drawText(QRectF(centre.x() - 40, centre.y() + 24 + 8, 80, 16), Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(caption));
}

}  // namespace prefalda

/*
 * Draws the remote and animates it from one view to the next. setView stores the new view and then
 * points each animated value at the target the view implies; the values ask for repaints as they
 * move, and paintEvent reads whatever they hold at that moment. Mouse moves over the shell fade
 * the settings button in, and a left button released on it opens the settings window. While the
 * listening glow is shown, a frame clock subscription repaints the widget as well, because the
 * glow's colours turn with time.
 */
#include <padquill/SiriRemoteWidget.h>

#include <padquill/SettingsWindowHelpers.h>

#include "RemoteColors.h"
#include "RemotePainting.h"

#include <platform/Scheduler.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QMouseEvent>
#include <QPainter>

namespace padquill {

namespace {

using keelbase::RemoteCommand;
using platform::ui::Animation;

const Animation pressSpring = Animation::spring(0.15, 0.55, 0.25);
const Animation touchSpring = Animation::spring(0.2, 0.7, 0);
const Animation glowSpring = Animation::spring(0.35, 0.85, 0);
const Animation gearFade = Animation::easeInOut(0.2);
constexpr double restingStripWidth = 2;
constexpr double heldStripWidth = 1;
// The glow's colours turn 4 radians a second, from the epoch.
constexpr double glowRadiansPerSecond = 4;

// These become the keys of highlights_. paintShell reads them with at(), which throws on a missing
// key, so a highlight that is painted must be listed here.
constexpr PressHighlight allHighlights[] = {PressHighlight::clickpadCentre, PressHighlight::backButton, PressHighlight::playPauseButton,
                                            PressHighlight::muteButton,     PressHighlight::homeButton, PressHighlight::volumeRocker,
                                            PressHighlight::powerButton};

}  // namespace

// The dot of one touch, kept in touches_ under the touch's id until its fade-out has ended. It is
// built at the touch's position with presence 0, so a new dot fades in on the spot instead of
// sliding in from elsewhere.
struct SiriRemoteWidget::TouchDot {
    TouchDot(QPointF centre, std::function<void()> repaint)
        : centre(centre, [repaint](const QPointF&) { repaint(); }), presence(0, [repaint](const double&) { repaint(); }) {}
    platform::ui::AnimatedValue<QPointF> centre;
    Value presence;
    // True while the touch is missing from the current view. The end of a fade-out checks it again
    // before the dot is erased.
    bool leaving = false;
};

SiriRemoteWidget::SiriRemoteWidget(QWidget* parent)
    : QWidget(parent),
      gearOpacity_(0, [this](const double&) { update(); }),
      connectedLook_(0, [this](const double&) { update(); }),
      stripWidth_(restingStripWidth, [this](const double&) { update(); }),
      glowPresence_(0, [this](const double&) { update(); }) {
    setFixedSize(int(SiriRemoteView::width), int(SiriRemoteView::height));
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    for (PressHighlight highlight : allHighlights) highlights_[highlight] = std::make_unique<Value>(0, [this](const double&) { update(); });
}

// Defined here, where TouchDot is a complete type, because destroying the unique_ptrs in touches_
// needs its full definition.
SiriRemoteWidget::~SiriRemoteWidget() = default;

void SiriRemoteWidget::setView(SiriRemoteView view, const platform::ui::Animation& transition) {
    // Stored first, since the update steps below read view_ and not the argument.
    view_ = std::move(view);
    // With the settings button off, mouse moves no longer touch the hover state, so a hover still
    // in force has to end here.
    if (!view_.showsSettingsButton) setHovering(false);
    const double connected = view_.isConnected ? 1 : 0;
    // The comparison is with the target and not the current value, so a view that repeats the same
    // state does not restart a transition under way. The update methods below follow the same
    // rule.
    if (connectedLook_.target() != connected) connectedLook_.animate(connected, transition);
    updateHighlights();
    updateTouches();
    updateGlow();
    // Covers changes that start no animation, such as a lit direction dot.
    update();
}

QRectF SiriRemoteWidget::shellFrame() const {
    return {view_.shellOrigin(), QSizeF(SiriRemoteView::shellWidth, SiriRemoteView::shellHeight)};
}

QRectF SiriRemoteWidget::elementFrame(RemoteElement element) const {
    return SiriRemoteView::elementRect(element).translated(view_.shellOrigin());
}

void SiriRemoteWidget::setHovering(bool hovering) {
    // Mouse moves call this again and again; returning early keeps them from restarting the fade.
    if (hovering == isHovering_) return;
    isHovering_ = hovering;
    gearOpacity_.animate(hovering ? 1 : 0, gearFade);
}

void SiriRemoteWidget::updateHighlights() {
    for (auto& [highlight, value] : highlights_) {
        const double target = view_.isHighlighted(highlight) ? 1 : 0;
        if (value->target() != target) value->animate(target, pressSpring);
    }
    const double strip = view_.isLit(RemoteLight::microphoneStrip) ? heldStripWidth : restingStripWidth;
    if (stripWidth_.target() != strip) stripWidth_.animate(strip, pressSpring);
}

void SiriRemoteWidget::updateTouches() {
    // Every dot is presumed gone, the touches in the view then clear the mark, and dots still
    // marked fade out. A touch that comes back under the same id during the fade keeps its dot,
    // which heads back to presence 1.
    for (auto& [id, dot] : touches_) dot->leaving = true;
    for (const auto& touch : view_.activeTouches) {
        const QPointF centre = SiriRemoteView::touchDotCentre(touch);
        // For a new id, operator[] inserts a null pointer, which is how the branch below tells a
        // new dot from a known one.
        auto& dot = touches_[touch.id];
        if (dot)
            dot->centre.animate(centre, touchSpring);
        else
            dot = std::make_unique<TouchDot>(centre, [this] { update(); });
        dot->leaving = false;
        if (dot->presence.target() != 1) dot->presence.animate(1, touchSpring);
    }
    // The check on the target keeps a view that arrives during a fade-out from starting it again.
    for (auto& [id, dot] : touches_)
        if (dot->leaving && dot->presence.target() != 0)
            dot->presence.animate(0, touchSpring, [this, id = id] {
                // Not from inside the dot's own animation: the dot goes on the next turn.
                QMetaObject::invokeMethod(this, [this, id] {
                    // Looked up afresh by id, because the touch may have returned between the end
                    // of the fade and this turn; its dot must then stay.
                    const auto found = touches_.find(id);
                    if (found != touches_.end() && found->second->leaving) touches_.erase(found);
                }, Qt::QueuedConnection);
            });
}

void SiriRemoteWidget::updateGlow() {
    const bool shown = view_.showsListeningGlow();
    if (glowPresence_.target() != (shown ? 1 : 0)) glowPresence_.animate(shown ? 1 : 0, glowSpring);
    // Subscribes once for as long as the glow is shown. After the subscription is dropped, the
    // callback of glowPresence_ still repaints the fade-out.
    if (shown && !hasListeningGlowTimeline())
        glowTimeline_ = platform::ui::FrameClock::shared().subscribe([this](platform::Duration) { update(); });
    else if (!shown)
        glowTimeline_.reset();
}

void SiriRemoteWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStatusTag(painter);
    paintShell(painter);
}

void SiriRemoteWidget::paintStatusTag(QPainter& painter) {
    const auto frame = view_.statusTagFrame();
    if (!frame) return;
    const auto scheme = palette().color(QPalette::Window).lightness() < 128 ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light;
    const QPainterPath capsule = platform::ui::Paint::capsule(*frame);
    painter.fillPath(capsule, view_.statusFill(scheme));
    platform::ui::Paint::strokeCentred(painter, capsule, view_.statusOutline(scheme), 1);
    // Has to match the font that statusTagFrame measures with, or the text would no longer fit the
    // capsule's padding.
    painter.setFont(platform::ui::qFont(platform::ui::FontSpec::system(10, platform::ui::boldWeight)));
    painter.setPen(view_.statusColor(scheme));
    painter.drawText(*frame, Qt::AlignCenter, QString::fromStdString(view_.statusText()));
}

void SiriRemoteWidget::paintShell(QPainter& painter) {
    using namespace remotepainting;
    const QRectF shell = shellFrame();
    const auto at = [&](RemoteElement element) { return elementFrame(element); };
    const auto highlight = [&](PressHighlight part) { return highlights_.at(part)->value(); };
    const auto lit = [&](RemoteLight light) { return view_.isLit(light); };

    painter.save();
    painter.setOpacity(SiriRemoteView::shellOpacity(connectedLook_.value()));
    const double seconds = platform::Scheduler::shared().now().unixSeconds();
    // The angle comes from absolute time and not from a sum over frames, so a late frame causes no
    // drift; a full turn takes 2 pi / 4, about 1.57 seconds. Painted before the body, the glow
    // lies beneath it.
    listeningGlow(painter, shell, glowRadiansPerSecond * seconds, 0.68 * glowPresence_.value());
    shellBody(painter, shell, connectedLook_.value());
    if (view_.showsSettingsButton && gearOpacity_.value() > 0) {
        painter.save();
        // setOpacity replaces the painter's value, so the shell's opacity is multiplied in: a
        // button half faded in on a shell at 0.8 is drawn at 0.4.
        painter.setOpacity(painter.opacity() * gearOpacity_.value());
        settingsButton(painter, at(RemoteElement::settingsButton));
        painter.restore();
    }
    indicatorLight(painter, at(RemoteElement::indicatorLight));
    powerButton(painter, at(RemoteElement::powerButton), lit(RemoteLight::powerButton), highlight(PressHighlight::powerButton));
    const QRectF pad = at(RemoteElement::clickpad);
    clickpad(painter, pad, {lit(RemoteLight::upDot), lit(RemoteLight::downDot), lit(RemoteLight::leftDot), lit(RemoteLight::rightDot)},
             lit(RemoteLight::clickpadCentre), highlight(PressHighlight::clickpadCentre));
    // Includes dots whose touch has ended but whose fade-out is still running. They come after the
    // clickpad so that they lie on top of it.
    for (const auto& [id, dot] : touches_) touchDot(painter, pad, dot->centre.value(), dot->presence.value());
    circleButton(painter, at(RemoteElement::backButton), "chevron.left", lit(RemoteLight::backButton), highlight(PressHighlight::backButton));
    circleButton(painter, at(RemoteElement::playPauseButton), "playpause.fill", lit(RemoteLight::playPauseButton),
                 highlight(PressHighlight::playPauseButton));
    circleButton(painter, at(RemoteElement::muteButton), "speaker.slash.fill", lit(RemoteLight::muteButton), highlight(PressHighlight::muteButton));
    circleButton(painter, at(RemoteElement::homeButton), "tv", lit(RemoteLight::homeButton), highlight(PressHighlight::homeButton));
    volumeRocker(painter, at(RemoteElement::volumeRocker), lit(RemoteLight::volumeUpperHalf), lit(RemoteLight::volumeLowerHalf),
                 highlight(PressHighlight::volumeRocker));
    siriSideButton(painter, at(RemoteElement::microphoneButton), stripWidth_.value());
    painter.restore();
}

void SiriRemoteWidget::mouseMoveEvent(QMouseEvent* event) {
    // Tested against the shell and not the widget, so the margins and the status tag do not count
    // as hovering.
    if (view_.showsSettingsButton) setHovering(shellFrame().contains(event->position()));
    QWidget::mouseMoveEvent(event);
}

void SiriRemoteWidget::leaveEvent(QEvent* event) {
    // Once the pointer has left the widget, no further plain move arrives that could end the
    // hover.
    setHovering(false);
    QWidget::leaveEvent(event);
}

void SiriRemoteWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release, so a press on the button that is dragged off it opens nothing. The fade is
    // not consulted: the button responds even before it is fully visible.
    if (view_.showsSettingsButton && event->button() == Qt::LeftButton &&
        elementFrame(RemoteElement::settingsButton).contains(event->position()))
        SettingsWindowHelpers::openSettingsWindow();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace padquill

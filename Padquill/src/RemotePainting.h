#pragma once

#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <string_view>

class QPainter;
class QPainterPath;

namespace padquill::remotepainting {

// A drawn control under its press highlight: `progress` runs 0 (resting) to 1 (pressed), the
// glow of `glow` at 0.65 growing and the control shrinking to 0.93 about its centre with it.
void premiumHighlight(QPainter& painter, const QPainterPath& outline, double progress, const QColor& glow,
                      const std::function<void()>& draw);

void circleButton(QPainter& painter, const QRectF& rect, std::string_view icon, bool lit, double highlight);
void powerButton(QPainter& painter, const QRectF& rect, bool lit, double highlight);
void volumeRocker(QPainter& painter, const QRectF& rect, bool upper, bool lower, double highlight);
// `stripWidth` is 2 resting and 1 while held.
void siriSideButton(QPainter& painter, const QRectF& slot, double stripWidth);
void settingsButton(QPainter& painter, const QRectF& rect);
void indicatorLight(QPainter& painter, const QRectF& rect);

// The clickpad in its 90 × 90 square at `rect`.
struct DirectionDots {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};
void clickpad(QPainter& painter, const QRectF& rect, DirectionDots dots, bool centreLit, double centreHighlight);
// One finger's dot at `centre` (clickpad coordinates), at `presence` 0 … 1 of its fade and scale.
void touchDot(QPainter& painter, const QRectF& clickpad, QPointF centre, double presence);

// The remote's body in the shell's rectangle, with the shadow of its connection state, from the
// disconnected one (`connectedLook` 0) to the connected one (1).
void shellBody(QPainter& painter, const QRectF& shell, double connectedLook);
// The listening glow around the shell, turned to `startRadians`, at `opacity`.
void listeningGlow(QPainter& painter, const QRectF& shell, double startRadians, double opacity);

}  // namespace padquill::remotepainting

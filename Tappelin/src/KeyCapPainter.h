#pragma once

#include <tappelin/KeyCapLegend.h>
#include <tappelin/KeyCapView.h>
#include <tappelin/LongPressAlternatesPopup.h>
#include <tappelin/SpaceBarBatteryView.h>

#include <QRectF>

#include <functional>
#include <utility>

class QPainter;

namespace tappelin {

// Draws one key cap, its legend and overlays, the battery view and the alternates popup.
namespace KeyCapPainter {

// `growth` scales the cap about its centre (width, height); `burstPhase` gives the phase (0…1)
// of a burst layer by its id.
void paint(QPainter& painter, const KeyCapView& cap, const QRectF& frame, std::pair<double, double> growth,
           const std::function<double(const base::UUID&)>& burstPhase, const SpaceBarBatteryView& battery);
void paintLegend(QPainter& painter, const KeyCapLegend& legend, const QRectF& frame, const QColor& legendColor);
void paintPopup(QPainter& painter, const LongPressAlternatesPopup& popup, QPointF topCentre);
void paintBattery(QPainter& painter, const SpaceBarBatteryView& battery, const QRectF& frame);

}  // namespace KeyCapPainter

}  // namespace tappelin

#pragma once

#include <tappelin/KeyCapLegend.h>
#include <tappelin/KeyCapView.h>
#include <tappelin/LongPressAlternatesPopup.h>
#include <tappelin/SpaceBarBatteryView.h>

#include <QRectF>

#include <functional>

class QPainter;

namespace tappelin {

// Draws one key cap, its legend and overlays, the battery view and the alternates popup.
namespace KeyCapPainter {

// `burstPhase` gives the phase (0…1) of a burst layer by its id.
void paint(QPainter& painter, const KeyCapView& cap, const QRectF& frame, const std::function<double(const base::UUID&)>& burstPhase,
           const SpaceBarBatteryView& battery);
void paintLegend(QPainter& painter, const KeyCapLegend& legend, const QRectF& frame, const QColor& legendColor);
void paintPopup(QPainter& painter, const LongPressAlternatesPopup& popup, QPointF topCentre);
void paintBattery(QPainter& painter, const SpaceBarBatteryView& battery, const QRectF& frame);

}  // namespace KeyCapPainter

}  // namespace tappelin

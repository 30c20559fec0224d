/*
 * Shows the voice level through opacity alone. setLevel and setPresence store their values and
 * request a repaint, and paintEvent combines them over the widget's whole rectangle.
 */
#include <mirelunefeaturecore/CoreSiriWaveView.h>

#include <platform/ui/Paint.h>

#include <QPainter>

#include <algorithm>

namespace mirelunefeaturecore {

namespace {
constexpr double waveCornerRadius = 4;
constexpr double insertedScale = 0.85;
}  // namespace

CoreSiriWaveView::CoreSiriWaveView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

// A peak of 0.1 gives 0.4; from 0.25 upwards the bar is fully opaque.
double CoreSiriWaveView::fillOpacity(double peakLevel, bool isCapturing) { return isCapturing ? std::min(peakLevel * 4, 1.0) : 0; }

void CoreSiriWaveView::setLevel(double peakLevel, bool isCapturing) {
    peakLevel_ = peakLevel;
    isCapturing_ = isCapturing;
    update();
}

void CoreSiriWaveView::setPresence(double presence) {
    // A spring can run past its ends, so the value is held to 0...1 before it reaches scale and
    // alpha.
    presence_ = std::clamp(presence, 0.0, 1.0);
    update();
}

void CoreSiriWaveView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Presence 0 gives 0.85, 0.5 gives 0.925 and 1 gives full size.
    const double scale = insertedScale + (1 - insertedScale) * presence_;
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre and back makes the bar shrink about its middle, not its top
    // left corner.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    QColor cyan(0x32, 0xad, 0xe6);
    cyan.setAlphaF(static_cast<float>(fillOpacity(peakLevel_, isCapturing_) * presence_));
    painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), waveCornerRadius), cyan);
}

}  // namespace mirelunefeaturecore

#include <platform/ui/CleanSlider.h>

#include <platform/ui/Paint.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double knobRadius = 8;
constexpr double trackHeight = 4;
constexpr double keyboardFraction = 0.05;

}  // namespace

CleanSlider::CleanSlider(Binding<double> value, double minimum, double maximum, double width, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), minimum_(std::min(minimum, maximum)), maximum_(std::max(minimum, maximum)), width_(width) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName("Slider");
}

QSize CleanSlider::sizeHint() const { return {int(width_), int(2 * knobRadius + 4)}; }

double CleanSlider::trackLeft() const { return knobRadius; }
double CleanSlider::trackWidth() const { return std::max(width() - 2 * knobRadius, 1.0); }

double CleanSlider::valueAt(double x) const {
    const double fraction = std::clamp((x - trackLeft()) / trackWidth(), 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

void CleanSlider::setValue(double value) {
    value_.set(std::clamp(value, minimum_, maximum_));
    update();
}

void CleanSlider::mousePressEvent(QMouseEvent* event) { setValue(valueAt(event->position().x())); }
void CleanSlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) setValue(valueAt(event->position().x()));
}

void CleanSlider::keyPressEvent(QKeyEvent* event) {
    const double step = (maximum_ - minimum_) * keyboardFraction;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        setValue(value() - step);
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        setValue(value() + step);
    else
        QWidget::keyPressEvent(event);
}

void CleanSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double centreY = height() / 2.0;
    const double span = maximum_ - minimum_;
    const double fraction = span > 0 ? std::clamp((value() - minimum_) / span, 0.0, 1.0) : 0;
    const QRectF track(trackLeft(), centreY - trackHeight / 2, trackWidth(), trackHeight);
    painter.fillPath(Paint::capsule(track), Paint::ink(palette(), 0.15));
    painter.fillPath(Paint::capsule(QRectF(track.left(), track.top(), track.width() * fraction, trackHeight)), Paint::blue());
    const QPointF knob(track.left() + track.width() * fraction, centreY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paint::white());
    painter.drawEllipse(knob, knobRadius, knobRadius);
}

}  // namespace platform::ui

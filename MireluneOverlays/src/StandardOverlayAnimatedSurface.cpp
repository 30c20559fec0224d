#include <mireluneoverlays/StandardOverlayAnimatedSurface.h>

#include <platform/ui/Paint.h>

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

QGradientStops gradientStops(const std::vector<MaskStop>& stops) {
    QGradientStops converted;
    for (const MaskStop& stop : stops) converted.append({stop.location, QColor(255, 255, 255, int(std::round(255 * stop.opacity)))});
    return converted;
}

// Keeps of the image what the stops let through along the line, within `area` only.
void applyMask(QImage& image, const QRectF& area, QPointF start, QPointF end, const std::vector<MaskStop>& stops) {
    QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    {
        QPainter painter(&alpha);
        if (stops.empty()) {
            painter.fillRect(area, Qt::white);
        } else {
            QLinearGradient gradient(start, end);
            gradient.setStops(gradientStops(stops));
            painter.fillRect(area, gradient);
        }
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, alpha);
}

}  // namespace

StandardOverlayAnimatedSurface::StandardOverlayAnimatedSurface(QWidget* backing, QWidget* content, QWidget* parent)
    : QWidget(parent), backing_(backing), content_(content), animatedSize_(QSizeF(0, 0), [this](const QSizeF& size) {
          model_.animatedWidth = size.width();
          model_.animatedHeight = size.height();
          updateGeometry();
          update();
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    for (QWidget* child : {backing_, content_}) {
        child->setParent(this);
        child->hide();
    }
}

void StandardOverlayAnimatedSurface::setTargetSize(platform::Size size) {
    model_.targetSize = size;
    const QSize whole(int(std::ceil(size.width)), int(std::ceil(size.height)));
    backing_->resize(whole);
    content_->resize(whole);
    update();
}

void StandardOverlayAnimatedSurface::setGrowsFromBottom(bool growsFromBottom) {
    model_.growsFromBottom = growsFromBottom;
    update();
}

void StandardOverlayAnimatedSurface::setCornerRadius(double radius) {
    model_.cornerRadius = radius;
    update();
}

void StandardOverlayAnimatedSurface::animateSize(platform::Size size, const platform::ui::Animation& animation) {
    animatedSize_.animate(QSizeF(size.width, size.height), animation);
}

QSize StandardOverlayAnimatedSurface::sizeHint() const {
    const platform::Size visible = model_.visibleSize();
    return {int(std::ceil(visible.width)), int(std::ceil(visible.height))};
}

QImage StandardOverlayAnimatedSurface::maskedContent() const {
    const platform::Rect window = model_.visibleWindow();
    QImage image(QSize(int(std::ceil(window.size.width)), int(std::ceil(window.size.height))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        content_->render(&painter, QPoint(int(-window.origin.x), int(-window.origin.y)), QRegion(), QWidget::DrawChildren);
    }
    const StandardOverlayRevealMask reveal = model_.revealMask();
    const double inset = StandardOverlayRevealMask::horizontalInset;
    const double w = window.size.width, h = window.size.height;
    applyMask(image, QRectF(inset, 0, std::max(w - 2 * inset, 0.0), h), QPointF(inset, 0), QPointF(w - inset, 0), reveal.horizontalStops());
    applyMask(image, QRectF(0, 0, w, h), QPointF(0, 0), QPointF(0, h), reveal.verticalStops());
    return image;
}

void StandardOverlayAnimatedSurface::paintEvent(QPaintEvent*) {
    const platform::Rect window = model_.visibleWindow();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(platform::ui::Paint::roundedRect(QRectF(0, 0, window.size.width, window.size.height), model_.cornerRadius));
    backing_->render(&painter, QPoint(int(-window.origin.x), int(-window.origin.y)), QRegion(), QWidget::DrawChildren);
    painter.drawImage(0, 0, maskedContent());
}

}  // namespace mireluneoverlays

/*
 * Paints the miniature screen with the desktop wallpaper, the mock overlay and the laptop frame,
 * in that order. The layout is not stored: painting and wallpaper loading each compute it afresh
 * from the widget's size, colour scheme and inputs. The wallpaper is loaded in a task posted to
 * the main thread, with one key for the size last loaded and another for the size still awaited.
 * Until a wallpaper arrives, a plain grey fills the screen.
 */
#include <sonatrasettings/overlay/OverlayScreenPreview.h>

#include <sonatrasettings/overlay/OverlayPreviewPictures.h>

#include "SonatraSettingsStrings.h"

#include <platform/Scheduler.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QPainter>
#include <QPointer>
#include <QRadialGradient>

namespace sonatrasettings {

namespace {

namespace Paint = platform::ui::Paint;

void paintPanel(QPainter& painter, const PreviewPanel& panel) {
    const QPainterPath shape = Paint::roundedRect(panel.rect, panel.cornerRadius);
    if (panel.liquidGradient)
        Paint::fillLinearGradient(painter, shape, panel.rect.topLeft(), panel.rect.bottomLeft(), {{0, Paint::black(0.72)}, {1, Paint::black(0)}});
    else
        Paint::fillUltraThinMaterial(painter, shape);
    // The layout gives dimming only to panels without the gradient, so this darkens the material
    // and leaves gradient panels as they are. The outline comes last to stay on top of either
    // fill.
    if (panel.dimming > 0) painter.fillPath(shape, Paint::black(panel.dimming));
    Paint::strokeCentred(painter, shape, Paint::white(PreviewPanel::outlineOpacity), PreviewPanel::outlineWidth);
}

void paintSphereFallback(QPainter& painter, const QRectF& box) {
    // The radius is half the box's width and the last stop is transparent, so the glow fades out
    // at the circle's edge.
    QRadialGradient gradient(box.center(), box.width() / 2);
    gradient.setColorAt(0, Paint::white(0.9));
    gradient.setColorAt(1.0 / 3, QColor::fromRgbF(0, 1, 1, 0.5f));
    gradient.setColorAt(2.0 / 3, QColor::fromRgbF(0.6f, 0.2f, 0.8f, 0.35f));
    gradient.setColorAt(1, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(box);
}

// The picture scaled to fill the box, centred, what overflows cut by the clip.
QRectF aspectFill(const QSizeF& picture, const QRectF& box) {
    // Taking the larger ratio covers both directions. A 400 by 300 picture in a 200 by 100 box has
    // ratios 0.5 and 0.33; 0.5 gives 200 by 150, with 25 cut off at the top and at the bottom.
    const double factor = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF size = picture * factor;
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height()};
}

}  // namespace

OverlayScreenPreview::OverlayScreenPreview(QWidget* parent)
    : OverlayScreenPreview(Pictures{OverlayPreviewPictures::macBookFrameImage(), OverlayPreviewPictures::siriSphereImage()}, parent) {}

OverlayScreenPreview::OverlayScreenPreview(Pictures pictures, QWidget* parent) : QWidget(parent), pictures_(std::move(pictures)) {
    setObjectName("OverlayScreenPreview");
    setFixedSize(350, 212);
}

const std::string& OverlayScreenPreview::transcriptionSample() {
    // Looked up once and kept, so the returned reference stays valid while the layout code uses
    // it.
    static const std::string sample = localized("Overlay.PreviewTranscription");
    return sample;
}

void OverlayScreenPreview::setInputs(const OverlayPreviewInputs& inputs) {
    if (inputs == inputs_) return;
    inputs_ = inputs;
    update();
}

OverlayPreviewLayout OverlayScreenPreview::currentLayout() const {
    return layoutOverlayPreview(QSizeF(size()), platform::ui::colorScheme(*this), inputs_, transcriptionSample());
}

void OverlayScreenPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Forgetting the loaded key makes each showing load the wallpaper again even at the same size.
    // The old picture stays on screen until the new one replaces it.
    loadedKey_.clear();
    requestWallpaper();
}

void OverlayScreenPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A hidden widget can skip this, because showEvent requests the wallpaper anyway.
    if (isVisible()) requestWallpaper();
}

void OverlayScreenPreview::requestWallpaper() {
    const auto layout = currentLayout();
    if (layout.wallpaperLoadKey == loadedKey_ || layout.wallpaperLoadKey == requestedKey_) return;
    requestedKey_ = layout.wallpaperLoadKey;
    platform::postToMainThread([self = QPointer<OverlayScreenPreview>(this), key = layout.wallpaperLoadKey, size = layout.screen.size()] {
        // The task may run after the widget is gone, which empties the QPointer, or after a
        // request for another size has replaced the key. In both cases the result is not wanted.
        if (!self || key != self->requestedKey_) return;
        self->desktopWallpaper_ = DesktopWallpaperLoader::loadMainScreenWallpaper(size);
        // The key is recorded whatever the loader returned, so an empty result is not retried
        // before the next showing or a change of size.
        self->loadedKey_ = key;
        self->requestedKey_.clear();
        self->update();
    });
}

void OverlayScreenPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto layout = currentLayout();
    painter.save();
    painter.setClipRect(layout.screen);
    if (desktopWallpaper_)
        painter.drawImage(aspectFill(desktopWallpaper_->pointSize, layout.screen), desktopWallpaper_->pixels);
    else
        painter.fillRect(layout.screen, layout.screenFill);
    paintOverlay(painter, layout);
    // Lifts the clip to the screen, since the frame reaches beyond it.
    painter.restore();
    if (pictures_.frame) painter.drawImage(layout.frame, *pictures_.frame);
}

void OverlayScreenPreview::paintOverlay(QPainter& painter, const OverlayPreviewLayout& layout) const {
    if (layout.panel) paintPanel(painter, *layout.panel);
    // The top corners stay square where the island meets the screen's top edge.
    if (layout.island)
        painter.fillPath(Paint::unevenRoundedRect(layout.islandShape, 0, 0, layout.islandBottomRadius, layout.islandBottomRadius), Paint::black());
    if (layout.sphere) {
        if (pictures_.sphere) {
            const QSizeF fitted = QSizeF(pictures_.sphere->size()).scaled(layout.sphere->size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(layout.sphere->center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *pictures_.sphere);
        } else {
            paintSphereFallback(painter, *layout.sphere);
        }
    }
    for (const auto& bar : layout.bars) painter.fillPath(Paint::roundedRect(bar.rect, bar.radius), bar.color);
    for (const auto& text : layout.texts) {
        painter.setFont(platform::ui::qFont(text.font));
        painter.setPen(Paint::white(text.opacity));
        // The wrap flag must match the one used when measuring, or the text would not fit its
        // rectangle.
        const int alignment = (text.centredLines ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | (text.wraps ? Qt::TextWordWrap : 0);
        painter.drawText(text.rect, alignment, QString::fromStdString(text.text));
    }
}

}  // namespace sonatrasettings

#include "KeyCapPainter.h"

#include <tappelin/KeyPressOverlays.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tappelin::KeyCapPainter {

namespace {

using platform::ui::Paint::drawShadow;

QFont systemFont(double size, int weight) {
    QFont font;
    font.setPixelSize(std::max(1, qRound(size)));
    if (weight) font.setWeight(QFont::Weight(weight));
    return font;
}

QRectF aligned(QSizeF size, const QRectF& within, Qt::Alignment alignment) {
    double x = within.center().x() - size.width() / 2, y = within.center().y() - size.height() / 2;
    if (alignment & Qt::AlignLeft) x = within.left();
    if (alignment & Qt::AlignRight) x = within.right() - size.width();
    if (alignment & Qt::AlignTop) y = within.top();
    if (alignment & Qt::AlignBottom) y = within.bottom() - size.height();
    return {QPointF(x, y), size};
}

void paintText(QPainter& painter, const KeyCapLegend::Element& element, const QRectF& within, const QColor& color) {
    const QString text = QString::fromStdString(element.content);
    QFont font = systemFont(element.fontSize, element.weight);
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > within.width() && element.minimumScaleFactor < 1) {
        const double factor = std::max(element.minimumScaleFactor, within.width() / natural);
        font = systemFont(element.fontSize * factor, element.weight);
    }
    const QFontMetricsF metrics(font);
    const QRectF box = aligned({std::min(metrics.horizontalAdvance(text), within.width()), metrics.height()}, within, element.alignment);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, metrics.elidedText(text, Qt::ElideNone, box.width()));
}

// One layer with scale about its centre and opacity, as the overlays animate them.
template <class Draw>
void layer(QPainter& painter, QPointF centre, double scale, double opacity, Draw draw) {
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.setOpacity(painter.opacity() * opacity);
    draw();
    painter.restore();
}

}  // namespace

void paintLegend(QPainter& painter, const KeyCapLegend& legend, const QRectF& frame, const QColor& legendColor) {
    for (const KeyCapLegend::Element& element : legend.elements) {
        const QRectF within = frame.marginsRemoved(element.padding);
        const QColor color = element.color.value_or(legendColor);
        switch (element.kind) {
        case KeyCapLegend::Element::Kind::text: paintText(painter, element, within, color); break;
        case KeyCapLegend::Element::Kind::symbol: {
            const double side = element.fontSize * 1.2;
            platform::ui::Icons::draw(painter, element.content, aligned({side, side}, within, element.alignment), color);
            break;
        }
        case KeyCapLegend::Element::Kind::bar: {
            const QRectF bar = aligned(element.size, within, element.alignment);
            painter.fillPath(platform::ui::Paint::roundedRect(bar, 0.5 * element.size.height() / 1.2), color);
            break;
        }
        case KeyCapLegend::Element::Kind::indicator: {
            QPainterPath dot;
            dot.addEllipse(aligned(element.size, within, element.alignment));
            if (element.shadow) drawShadow(painter, dot, *element.shadow);
            painter.fillPath(dot, color);
            break;
        }
        }
    }
}

void paintPopup(QPainter& painter, const LongPressAlternatesPopup& popup, QPointF topCentre) {
    const QFont bold = systemFont(LongPressAlternatesPopup::fontSize * popup.scale, QFont::Bold);
    const QFont medium = systemFont(LongPressAlternatesPopup::fontSize * popup.scale, QFont::Medium);
    const auto cells = popup.cells();
    std::vector<QSizeF> sizes;
    double width = 0, height = 0;
    for (const auto& cell : cells) {
        const QFontMetricsF metrics(cell.weight == QFont::Bold ? bold : medium);
        const QSizeF size(metrics.horizontalAdvance(QString::fromStdString(cell.text)) + 2 * popup.cellHorizontalMargin(),
                          metrics.height() + 2 * popup.cellVerticalMargin());
        sizes.push_back(size);
        width += size.width();
        height = std::max(height, size.height());
    }
    width += popup.cellSpacing() * double(std::max<std::size_t>(cells.size(), 1) - 1);
    const QRectF panel(topCentre.x() - width / 2 - popup.panelHorizontalMargin(), topCentre.y(), width + 2 * popup.panelHorizontalMargin(),
                       height + 2 * popup.panelVerticalMargin());
    const QPainterPath outline = platform::ui::Paint::roundedRect(panel, popup.panelCornerRadius());
    drawShadow(painter, outline, popup.panelShadow());
    painter.fillPath(outline, popup.panelFill());
    double x = panel.left() + popup.panelHorizontalMargin();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const QRectF cell(x, panel.center().y() - sizes[index].height() / 2, sizes[index].width(), sizes[index].height());
        painter.fillPath(platform::ui::Paint::roundedRect(cell, popup.cellCornerRadius()), cells[index].background);
        painter.setFont(cells[index].weight == QFont::Bold ? bold : medium);
        painter.setPen(cells[index].textColor);
        painter.drawText(cell, Qt::AlignCenter, QString::fromStdString(cells[index].text));
        x += sizes[index].width() + popup.cellSpacing();
    }
    platform::ui::Paint::strokeCentred(painter, outline, popup.outlineColor(), LongPressAlternatesPopup::outlineWidth);
}

void paintBattery(QPainter& painter, const SpaceBarBatteryView& battery, const QRectF& frame) {
    const auto& inputs = battery.inputs();
    const auto visibility = battery.visibility();
    const QColor color = SpaceBarBatteryView::color(inputs.batteryLevel);
    const QFont font = systemFont(SpaceBarBatteryView::fontSize * inputs.scale, QFont::Bold);
    const QString text = QString::fromStdString(SpaceBarBatteryView::text(inputs.batteryLevel));
    const QFontMetricsF metrics(font);
    const double iconWidth = SpaceBarBatteryView::fontSize * inputs.scale * 1.6, iconHeight = SpaceBarBatteryView::fontSize * inputs.scale;
    const double rowWidth = iconWidth + battery.spacing() + metrics.horizontalAdvance(text);
    const QRectF row = aligned({rowWidth, std::max(iconHeight, metrics.height())}, frame, Qt::AlignCenter);
    layer(painter, row.center(), visibility.scale, visibility.opacity, [&] {
        const QRectF icon(row.left(), row.center().y() - iconHeight / 2, iconWidth, iconHeight);
        platform::ui::Icons::draw(painter, SpaceBarBatteryView::symbolName(inputs.batteryLevel), icon, color, QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(icon.right() + battery.spacing(), row.top(), row.right() - icon.right() - battery.spacing(), row.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    });
}

void paint(QPainter& painter, const KeyCapView& cap, const QRectF& frame, std::pair<double, double> growth,
           const std::function<double(const base::UUID&)>& burstPhase, const SpaceBarBatteryView& battery) {
    const auto [sx, sy] = growth;
    painter.save();
    painter.translate(frame.center());
    painter.scale(sx, sy);
    painter.translate(-frame.center());

    const auto corners = cap.corners();
    const QPainterPath shape =
        platform::ui::Paint::unevenRoundedRect(frame, corners.topLeading, corners.topTrailing, corners.bottomTrailing, corners.bottomLeading);
    if (auto shadow = cap.shadow()) drawShadow(painter, shape, *shadow);
    const auto fill = cap.fill();
    if (fill.top == fill.bottom) {
        painter.fillPath(shape, fill.top);
    } else {
        platform::ui::Paint::fillLinearGradient(painter, shape, frame.topLeft(), frame.bottomLeft(), {{0, fill.top}, {1, fill.bottom}});
    }
    const auto border = cap.border();
    platform::ui::Paint::strokeCentred(painter, shape, border.color, border.width);

    if (cap.showsHalo()) {
        const KeySustainedHaloOverlay halo{cap.haloColor, cap.scale, cap.haloIntensity};
        drawShadow(painter, platform::ui::Paint::roundedRect(frame, halo.cornerRadius()), halo.shadow());
    }
    for (const base::UUID& id : cap.burstLayers()) {
        const auto look = KeyPressBurstGlowOverlay{cap.haloColor, cap.scale}.at(burstPhase(id));
        layer(painter, frame.center(), look.scale, 1, [&] {
            const QPainterPath outline = platform::ui::Paint::roundedRect(frame, look.cornerRadius);
            drawShadow(painter, outline, look.shadow);
            platform::ui::Paint::strokeCentred(painter, outline, look.stroke, look.lineWidth);
        });
    }

    switch (cap.content()) {
    case KeyCapView::Content::none: break;
    case KeyCapView::Content::battery: paintBattery(painter, battery, frame); break;
    case KeyCapView::Content::legend: {
        paintLegend(painter, KeyCapLegend::of(cap), frame, cap.legendColor());
        for (const base::UUID& id : cap.burstLayers()) {
            const auto look = KeyPressBurstLabelOverlay{cap.burstLabel(), cap.haloColor, cap.scale}.at(burstPhase(id));
            layer(painter, frame.center(), look.scale, look.opacity, [&] {
                painter.setFont(systemFont(look.fontSize, QFont::Medium));
                painter.setPen(look.color);
                painter.drawText(frame, Qt::AlignCenter, QString::fromStdString(cap.burstLabel()));
            });
        }
        break;
    }
    }

    if (cap.showsPopup()) {
        paintPopup(painter, {cap.longPressAlternates, cap.isDarkMode, cap.haloColor, cap.scale},
                   {frame.center().x(), frame.top() - cap.popupRaise()});
    }
    painter.restore();
}

}  // namespace tappelin::KeyCapPainter

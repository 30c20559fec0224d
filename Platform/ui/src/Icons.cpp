#include <platform/ui/Icons.h>

#include <base/FileContents.h>
#include <base/Resources.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QSvgRenderer>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace platform::ui {

namespace {

// Names of the system's symbol set that we draw with a symbol of our own under another name.
std::string_view drawnName(std::string_view name) {
    if (name == "apple.logo") return "gearshape.2";
    return name;
}

// The drawing's text with its stroke placeholder still in it; none for an unknown name.
std::optional<QByteArray> drawing(std::string_view requested) {
    const std::string_view name = drawnName(requested);
    static std::map<std::string, std::optional<QByteArray>, std::less<>> cache;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    std::optional<QByteArray> text;
    if (name.find('/') == std::string_view::npos)
        if (const auto path = base::Resources::path("platform_ui", "icons/" + std::string(name) + ".svg"))
            if (const auto contents = base::readTextFileIfReadable(*path)) text = QByteArray::fromStdString(*contents);
    return cache.emplace(std::string(name), text).first->second;
}

// Regular weight draws 1.8-unit strokes on the 24-unit grid; bold ones grow in proportion.
QByteArray strokeFor(int weight) { return QByteArray::number(1.8 * weight / regularWeight, 'f', 2); }

// A filled symbol with a cut-out glyph is a shape under a mask: white where it shows, black where
// it is cut. QtSvg does not apply masks, so the shape (without its mask) and the cut (the mask's
// black parts) are drawn apart; without a mask the whole drawing is the shape.
struct MaskedDrawing {
    QByteArray shape;
    std::optional<QByteArray> cut;
};

MaskedDrawing splitMask(const QByteArray& svg) {
    const qsizetype open = svg.indexOf("<mask"), close = svg.indexOf("</mask>");
    if (open < 0 || close < open) return {svg, std::nullopt};
    const qsizetype contentStart = svg.indexOf('>', open) + 1;
    QByteArray content = svg.mid(contentStart, close - contentStart);
    content.replace(R"(<rect width="24" height="24" fill="white"/>)", "");
    QByteArray shape = svg.left(open) + svg.mid(close + qsizetype(sizeof("</mask>") - 1));
    shape.replace(" mask=\"url(#m)\"", "");
    const qsizetype header = svg.indexOf('>') + 1;
    return {shape, svg.left(header) + content + "</svg>"};
}

void renderSymbol(const QByteArray& svg, QPainter& layer, const QSize& size) {
    QSvgRenderer renderer(svg);
    renderer.render(&layer, QRectF(QPointF(0, 0), QSizeF(size)));
}

}  // namespace

bool Icons::has(std::string_view name) { return drawing(name).has_value(); }

void Icons::draw(QPainter& painter, std::string_view name, const QRectF& rect, const QColor& tint, int weight) {
    const auto text = drawing(name);
    if (!text || rect.isEmpty()) return;
    QByteArray svg = *text;
    svg.replace("{{stroke}}", strokeFor(weight));
    const MaskedDrawing drawing = splitMask(svg);
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image(QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter layer(&image);
        layer.setRenderHint(QPainter::Antialiasing);
        renderSymbol(drawing.shape, layer, image.size());
        if (drawing.cut) {
            layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            renderSymbol(*drawing.cut, layer, image.size());
        }
        layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layer.fillRect(image.rect(), tint);
    }
    image.setDevicePixelRatio(scale);
    painter.drawImage(rect.topLeft(), image);
}

QPixmap Icons::pixmap(std::string_view name, const QColor& tint, double side, double pixelRatio, int weight) {
    QPixmap pixmap((QSizeF(side, side) * pixelRatio).toSize());
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter, name, QRectF(0, 0, side, side), tint, weight);
    painter.end();
    return pixmap;
}

QIcon Icons::icon(std::string_view name, const QColor& tint, double side, double pixelRatio, int weight) {
    return QIcon(pixmap(name, tint, side, pixelRatio, weight));
}

}  // namespace platform::ui

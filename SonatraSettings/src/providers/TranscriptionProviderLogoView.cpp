#include <sonatrasettings/providers/TranscriptionProviderLogoView.h>

#include <sonatrasettings/providers/TranscriptionProviderLogoImageStore.h>

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace sonatrasettings {

namespace Paint = platform::ui::Paint;

TranscriptionProviderLogoView::TranscriptionProviderLogoView(TranscriptionProviderLogoViewModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void TranscriptionProviderLogoView::setModel(TranscriptionProviderLogoViewModel model) {
    model_ = std::move(model);
    setFixedSize(sizeHint());
    update();
}

QSize TranscriptionProviderLogoView::sizeHint() const {
    const int edge = int(std::ceil(model_.size));
    return {edge, edge};
}

void TranscriptionProviderLogoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(model_.opacity);
    const QRectF tile(0, 0, model_.size, model_.size);
    const QPainterPath plate = Paint::roundedRect(tile, model_.cornerRadius());
    Paint::drawShadow(painter, plate,
                      {Paint::black(model_.shadowOpacity()), model_.shadowRadius(), QPointF(0, model_.shadowOffsetY())});
    painter.fillPath(plate, Paint::white(model_.plateOpacity()));
    Paint::strokeInside(painter, plate, Paint::black(model_.borderOpacity()), 0.5);

    const double edge = model_.markEdge();
    const QRectF markBox(tile.center().x() - edge / 2, tile.center().y() - edge / 2, edge, edge);
    if (const auto key = model_.logoKey())
        if (const auto image = TranscriptionProviderLogoImageStore::image(*key)) {
            image->draw(painter, markBox);
            return;
        }
    const QString text = QString::fromStdString(model_.fallbackText());
    QFont font = platform::ui::qFont(platform::ui::FontSpec::system(model_.badgeFontSize(), platform::ui::boldWeight));
    const double room = markBox.width() - 2 * TranscriptionProviderLogoViewModel::badgeInset;
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > room && natural > 0) {
        const double scale = std::max(room / natural, TranscriptionProviderLogoViewModel::badgeMinimumScale);
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    painter.setFont(font);
    painter.setPen(Paint::black(TranscriptionProviderLogoViewModel::badgeTextOpacity));
    painter.drawText(markBox.adjusted(1, 0, -1, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace sonatrasettings

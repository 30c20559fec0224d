/*
 * Measures and paints a keycap, with an optional pop-in and swing for caps that are still pending.
 * Showing the widget starts both animations, hiding it resets them, and their changes trigger
 * repaints that read the current scale and angle. The size hint and the painting share the same
 * measuring functions, so the text fits the cap that was reserved for it.
 */
#include <keyvarn/controls/KeycapViewWidget.h>

#include <keyvarn/controls/KeyvarnEnvironment.h>
#include <keyvarn/controls/ShortcutCaptureField.h>

#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace keyvarn {

namespace {

// Text in the primary label colour of the widget's scheme.
QColor primaryLabel(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? platform::ui::Paint::white(0.92) : platform::ui::Paint::black(0.85);
}

double pieceWidth(const KeycapView::Piece& piece) {
    // A symbol takes a square of 1.2 times its font size, so size 9 gives 10.8; paintEvent draws
    // the icon with the same factor.
    if (piece.isSymbol) return piece.font.size * 1.2;
    return std::ceil(QFontMetricsF(platform::ui::qFont(piece.font)).horizontalAdvance(QString::fromStdString(piece.text)));
}

}  // namespace

KeycapViewWidget::KeycapViewWidget(KeycapView keycap, std::optional<int> pendingIndex, QWidget* parent)
    : QWidget(parent), keycap_(std::move(keycap)) {
    // Without an index both modifiers stay null and the cap does not animate, which is why later
    // uses test them first.
    if (pendingIndex) {
        // The delayed starts reach this widget only while it exists.
        QPointer<QWidget> self(this);
        auto repaint = [self] {
            if (self) self->update();
        };
        popIn_ = std::make_unique<KeycapPopInModifier>(*pendingIndex, repaint);
        // Both modifiers add the same stagger per index, so a cap starts to swing
        // pendingSwingDelay after its own pop-in starts.
        swing_ = std::make_unique<FanSwingModifier>(*pendingIndex, ShortcutCaptureField::pendingSwingDelay, repaint);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF KeycapViewWidget::capSize() const {
    double width = 0;
    double height = 0;
    const auto pieces = keycap_.content();
    for (const auto& piece : pieces) {
        width += pieceWidth(piece);
        height = std::max(height, QFontMetricsF(platform::ui::qFont(piece.font)).height());
    }
    // content returns one or two pieces, so the unsigned subtraction cannot wrap: one piece adds
    // no gap, two add one.
    width += KeycapView::spacing * static_cast<double>(pieces.size() - 1);
    return {std::ceil(width + 2 * KeycapView::horizontalPadding), std::ceil(height + 2 * KeycapView::verticalPadding)};
}

QSize KeycapViewWidget::sizeHint() const {
    // Room for the shadow below and for the rocking.
    const QSizeF cap = capSize();
    return QSize(static_cast<int>(cap.width()) + 4, static_cast<int>(cap.height()) + 4);
}

void KeycapViewWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (popIn_) popIn_->appear();
    if (swing_) swing_->appear();
}

void KeycapViewWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Resetting here lets the next show play the pop-in from the start.
    if (popIn_) popIn_->disappear();
    if (swing_) swing_->disappear();
}

void KeycapViewWidget::paintEvent(QPaintEvent*) {
    const auto scheme = colorScheme(*this);
    const auto style = keyvarnStyle(*this);
    const auto appearance = keycap_.appearance(scheme, style.highlightColor);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF cap = capSize();
    const QRectF rect(-cap.width() / 2, -cap.height() / 2, cap.width(), cap.height());
    // The origin moves to the cap's centre, so turning and scaling keep it in place. At the hinted
    // size, 4 larger than the cap, the shift by 1 leaves 1 above and 3 below for the shadow.
    painter.translate(width() / 2.0, height() / 2.0 - 1);
    painter.rotate(swingAngle());
    painter.scale(scale(), scale());
    const auto shape = platform::ui::Paint::roundedRect(rect, KeycapView::cornerRadius);
    if (appearance.shadow.color.alpha() > 0) platform::ui::Paint::drawShadow(painter, shape, appearance.shadow);
    if (appearance.fill) painter.fillPath(shape, *appearance.fill);
    platform::ui::Paint::strokeInside(painter, shape, appearance.border, appearance.borderWidth);

    double x = rect.left() + KeycapView::horizontalPadding;
    const QColor ink = primaryLabel(scheme);
    for (const auto& piece : keycap_.content()) {
        const double w = pieceWidth(piece);
        const QRectF box(x, rect.top(), w, rect.height());
        if (piece.isSymbol) {
            const double side = piece.font.size * 1.2;
            platform::ui::Icons::draw(painter, piece.text, QRectF(x, rect.center().y() - side / 2, side, side), ink, piece.font.weight);
        } else {
            painter.setFont(platform::ui::qFont(piece.font));
            painter.setPen(ink);
            painter.drawText(box, Qt::AlignCenter, QString::fromStdString(piece.text));
        }
        // Advances as capSize adds up the widths; the gap added after the last piece is not used.
        x += w + KeycapView::spacing;
    }
}

}  // namespace keyvarn

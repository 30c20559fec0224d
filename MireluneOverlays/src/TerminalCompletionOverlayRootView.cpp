#include <mireluneoverlays/TerminalCompletionOverlayRootView.h>

#include <mireluneoverlays/AutomationCompletionCountdownControl.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;

constexpr double horizontalPadding = 14;
constexpr double verticalPadding = 10;
constexpr double rowSpacing = 6;
constexpr double iconSize = 14;
constexpr double iconSpacing = 8;
constexpr double titleFontSize = 12;
constexpr double badgeCornerRadius = 14;

QFont titleFont() { return platform::ui::qFont(platform::ui::FontSpec::system(titleFontSize, platform::ui::semiboldWeight)); }

// The title wrapped at `width`, cut to its first lines with the last one elided.
QStringList wrappedTitle(const QString& title, double width, int maximumLines) {
    QTextLayout layout(title, titleFont());
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines << title.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.size() <= maximumLines) return lines;
    const QString rest = QStringList(lines.mid(maximumLines - 1)).join(QString());
    QStringList shown = lines.mid(0, maximumLines - 1);
    shown << QFontMetricsF(titleFont()).elidedText(rest.simplified(), Qt::ElideRight, width);
    return shown;
}

}  // namespace

TerminalCompletionOverlayRootView::TerminalCompletionOverlayRootView(std::string title, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      title_(std::move(title)),
      onClose_(std::move(onClose)),
      countdown_(new AutomationCompletionCountdownControl(false, countdownSeconds, [this] {
          if (onClose_) onClose_();
      }, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    layOut();
}

QRectF TerminalCompletionOverlayRootView::cardRect() const { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }

void TerminalCompletionOverlayRootView::layOut() {
    const double titleWidth = width() - 2 * horizontalPadding - iconSize - iconSpacing;
    titleLines_ = wrappedTitle(QString::fromStdString(title_), std::max(titleWidth, 1.0), maximumTitleLines);
    const QSize countdown = countdown_->sizeHint();
    contentTop_ = (height() - titleHeight() - rowSpacing - countdown.height()) / 2;
    countdown_->setGeometry(int(width() - horizontalPadding - countdown.width()), int(std::round(contentTop_ + titleHeight() + rowSpacing)),
                            countdown.width(), countdown.height());
}

double TerminalCompletionOverlayRootView::titleHeight() const {
    return std::ceil(platform::ui::TextMeasurer::shared().lineHeight(platform::ui::FontSpec::system(titleFontSize, platform::ui::semiboldWeight))) *
           titleLines_.size();
}

void TerminalCompletionOverlayRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// The countdown takes its own clicks; everywhere else a click closes the badge.
void TerminalCompletionOverlayRootView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (countdown_->geometry().contains(event->position().toPoint())) return;
    if (onClose_) onClose_();
}

void TerminalCompletionOverlayRootView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath card = paint::roundedRect(cardRect(), badgeCornerRadius);
    paint::fillUltraThinMaterial(painter, card);
    // The dim lies under the check and the title here, so that the title stays readable.
    painter.fillPath(card, paint::black(0.55));
    paint::strokeCentred(painter, card, paint::white(0.16), 1);

    const double lineHeight = titleLines_.empty() ? 0 : titleHeight() / titleLines_.size();
    const double top = contentTop_;
    const QRectF icon(horizontalPadding, top + (titleHeight() - iconSize) / 2, iconSize, iconSize);
    QPainterPath glow;
    glow.addEllipse(icon);
    paint::drawShadow(painter, glow, {paint::green(0.5), 2, QPointF(0, 0)});
    platform::ui::Icons::draw(painter, "checkmark.circle.fill", icon, paint::green(), platform::ui::semiboldWeight);
    painter.setFont(titleFont());
    painter.setPen(paint::white());
    const double left = icon.right() + iconSpacing;
    for (int line = 0; line < titleLines_.size(); ++line)
        painter.drawText(QRectF(left, top + line * lineHeight, width() - left - horizontalPadding, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         titleLines_[line]);
}

}  // namespace mireluneoverlays

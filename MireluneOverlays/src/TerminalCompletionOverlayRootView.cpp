/*
 * Paints a small rounded badge with a check mark, a wrapped title and a countdown control below
 * it, and closes through one callback. layOut() wraps the title, centres the whole block
 * vertically and places the countdown; it runs at construction and again on every resize.
 * paintEvent() only reads the lines and the top offset that layOut() stored, so anything that
 * changes the title or its font has to go through layOut() first. The countdown's callback and a
 * click on the badge both end in onClose_.
 */
#include <mireluneoverlays/TerminalCompletionOverlayRootView.h>

#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>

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

constexpr double badgeHorizontalPadding = 14;
constexpr double badgeVerticalPadding = 10;
constexpr double badgeRowSpacing = 6;
constexpr double badgeIconSize = 14;
constexpr double badgeIconSpacing = 8;
constexpr double badgeTitleFontSize = 12;
constexpr double badgeCornerRadius = 14;

QFont badgeTitleFont() { return platform::ui::qFont(platform::ui::FontSpec::system(badgeTitleFontSize, platform::ui::semiboldWeight)); }

// The title wrapped at `width`, cut to its first lines with the last one elided.
QStringList wrappedTitle(const QString& title, double width, int maximumLines) {
    // The layout object is used only to find the line breaks. Its lines become plain strings,
    // which paintEvent() draws one by one.
    QTextLayout layout(title, badgeTitleFont());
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
    // The slices keep the spaces at their ends, so joining them with an empty string restores the
    // words. With five lines and a maximum of three, lines one and two stay as they are, and lines
    // three to five are joined and elided into the third. maximumLines must be at least 1.
    const QString rest = QStringList(lines.mid(maximumLines - 1)).join(QString());
    QStringList shown = lines.mid(0, maximumLines - 1);
    shown << QFontMetricsF(badgeTitleFont()).elidedText(rest.simplified(), Qt::ElideRight, width);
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
    // Comes last because layOut() asks countdown_ for its size hint and wraps title_.
    layOut();
}

// The half-pixel inset keeps the 1 wide centred stroke wholly inside the widget.
QRectF TerminalCompletionOverlayRootView::cardRect() const { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }

void TerminalCompletionOverlayRootView::layOut() {
    // A width of 300 leaves 300 - 28 - 14 - 8 = 250 for the title. The floor of 1 below keeps the
    // wrapping width positive while the widget is still very narrow.
    const double titleWidth = width() - 2 * badgeHorizontalPadding - badgeIconSize - badgeIconSpacing;
    titleLines_ = wrappedTitle(QString::fromStdString(title_), std::max(titleWidth, 1.0), maximumTitleLines);
    const QSize countdown = countdown_->sizeHint();
    // titleHeight() counts titleLines_, so the wrapping above has to come first. With a height of
    // 80, a title of 30 and a countdown of 20, the top is (80 - 30 - 6 - 20) / 2 = 12 and the
    // countdown starts at 48.
    contentTop_ = (height() - titleHeight() - badgeRowSpacing - countdown.height()) / 2;
    countdown_->setGeometry(int(width() - badgeHorizontalPadding - countdown.width()), int(std::round(contentTop_ + titleHeight() + badgeRowSpacing)),
                            countdown.width(), countdown.height());
}

double TerminalCompletionOverlayRootView::titleHeight() const {
    // Rounded up per line before multiplying, so that each line gets a whole-number height.
    return std::ceil(platform::ui::TextMeasurer::shared().lineHeight(platform::ui::FontSpec::system(badgeTitleFontSize, platform::ui::semiboldWeight))) *
           titleLines_.size();
}

void TerminalCompletionOverlayRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// The countdown takes its own clicks; everywhere else a click closes the badge.
void TerminalCompletionOverlayRootView::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the badge, after the pointer was dragged off it, does not close it.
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

    // With no lines the division would be by zero.
    const double lineHeight = titleLines_.empty() ? 0 : titleHeight() / titleLines_.size();
    const double top = contentTop_;
    // The icon is centred on the whole title block, not on its first line.
    const QRectF icon(badgeHorizontalPadding, top + (titleHeight() - badgeIconSize) / 2, badgeIconSize, badgeIconSize);
    QPainterPath glow;
    glow.addEllipse(icon);
    paint::drawShadow(painter, glow, {paint::green(0.5), 2, QPointF(0, 0)});
    platform::ui::Icons::draw(painter, "checkmark.circle.fill", icon, paint::green(), platform::ui::semiboldWeight);
    painter.setFont(badgeTitleFont());
    painter.setPen(paint::white());
    const double left = icon.right() + badgeIconSpacing;
    for (int line = 0; line < titleLines_.size(); ++line)
        painter.drawText(QRectF(left, top + line * lineHeight, width() - left - badgeHorizontalPadding, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         titleLines_[line]);
}

}  // namespace mireluneoverlays

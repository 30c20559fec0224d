/*
 * Draws one automation card's header row: an optional badge, wrapped text and an optional details
 * label with a turning chevron. setContent() is the single way in for content; measuring and
 * painting both derive from it through the same width helpers, so the height reported to the
 * layout matches what is drawn. A left click anywhere on the row runs the toggle action while the
 * disclosure is shown.
 */
#include "AutomationCardHeader.h"

#include "AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

constexpr double rowSpacing = 8;
constexpr double minimumSpacer = 6;
constexpr double badgePaddingX = 6, badgePaddingY = 2;
constexpr double labelChevronSpacing = 4;

// Text measures are rounded up, so fractional font metrics do not make a box smaller than its
// text.
double lineHeightOf(const platform::ui::FontSpec& font) { return std::ceil(QFontMetricsF(platform::ui::qFont(font)).lineSpacing()); }
double advanceOf(const std::string& text, const platform::ui::FontSpec& font) {
    return std::ceil(QFontMetricsF(platform::ui::qFont(font)).horizontalAdvance(consoleText(text)));
}

}  // namespace

// Each change of the chevron's angle repaints the widget.
AutomationCardHeader::AutomationCardHeader(QWidget* parent) : QWidget(parent), chevronAngle_(0.0, [this](const double&) { update(); }) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Wrapped text makes the height depend on the width, so the layout has to ask
    // heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AutomationCardHeader::setContent(Content content) {
    if (content == content_) return;
    // Has to be compared before the new content replaces the old.
    const bool turns = content.isExpanded != content_.isExpanded;
    content_ = std::move(content);
    const double angle = content_.isExpanded ? 90 : 0;
    // The chevron turns smoothly only when the expansion changes on a visible header; otherwise it
    // takes its angle at once.
    if (turns && isVisible()) chevronAngle_.animate(angle, platform::ui::Animation::easeOut(0.14));
    else chevronAngle_.set(angle);
    setAccessibleName(consoleText(content_.accessibilityLabel.value_or(content_.text)));
    setCursor(content_.showsDisclosure ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // New text, fonts or badge can change the height, so the layout must ask again.
    updateGeometry();
    update();
}

double AutomationCardHeader::badgeWidth() const {
    // A badge text 30 wide gives 30 + 2 * 6 = 42.
    return content_.badge ? advanceOf(*content_.badge, content_.fonts.badge) + 2 * badgePaddingX : 0;
}

double AutomationCardHeader::disclosureWidth() const {
    if (!content_.showsDisclosure) return 0;
    return advanceOf(content_.detailsLabel, content_.fonts.detailsLabel) + labelChevronSpacing + content_.fonts.chevron.size;
}

double AutomationCardHeader::textWidth(double width) const {
    // The text gets what the fixed parts leave: at a width of 240 with a disclosure of 60 and a
    // badge of 42 that is 240 - (60 + 6 + 42 + 8) = 124. The spacer of 6 is taken off even without
    // a disclosure, and a row that is too narrow gives 0.
    double used = disclosureWidth() + minimumSpacer;
    if (content_.badge) used += badgeWidth() + rowSpacing;
    return std::max(0.0, width - used);
}

QRectF AutomationCardHeader::disclosureRect() const {
    return {width() - disclosureWidth(), 0, disclosureWidth(), double(height())};
}

int AutomationCardHeader::heightForWidth(int width) const {
    double height = 0;
    // The row is as high as its tallest part, so a header with an empty text still has room for
    // its badge and label.
    if (content_.badge) height = lineHeightOf(content_.fonts.badge) + 2 * badgePaddingY;
    if (!content_.text.empty()) {
        const auto wrapped = AutomationWrappedText::make(consoleText(content_.text), platform::ui::qFont(content_.textFont), textWidth(width),
                                                         content_.textMaxLines);
        height = std::max(height, wrapped.height());
    }
    if (content_.showsDisclosure) height = std::max(height, lineHeightOf(content_.fonts.detailsLabel));
    return int(std::ceil(height));
}

QSize AutomationCardHeader::sizeHint() const { return {240, heightForWidth(240)}; }

void AutomationCardHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPalette& colors = palette();
    double x = 0;
    // Every element sits on the first line's baseline.
    const double baseline = QFontMetricsF(platform::ui::qFont(content_.textFont)).ascent();
    if (content_.badge) {
        const QFont font = platform::ui::qFont(content_.fonts.badge);
        const QFontMetricsF metrics(font);
        // The badge's text shares the baseline: with ascents of 12 and 9 the capsule starts at 12
        // - 9 - 2 = 1. A larger badge font would put it above the widget, so it stops at 0 and its
        // text moves down with it.
        const QRectF capsule(0, std::max(0.0, baseline - metrics.ascent() - badgePaddingY), badgeWidth(),
                             lineHeightOf(content_.fonts.badge) + 2 * badgePaddingY);
        painter.fillPath(platform::ui::Paint::capsule(capsule), AutomationConsoleTone::primary(0.08).resolved(colors));
        painter.setFont(font);
        painter.setPen(AutomationConsoleTone::secondary(0.85).resolved(colors));
        painter.drawText(QPointF(badgePaddingX, capsule.top() + badgePaddingY + metrics.ascent()), consoleText(*content_.badge));
        x = capsule.width() + rowSpacing;
    }
    if (!content_.text.empty()) {
        const QFont font = platform::ui::qFont(content_.textFont);
        // Must use the same font, width and line limit as heightForWidth(), or the drawn lines
        // would not fit the reserved height.
        AutomationWrappedText::make(consoleText(content_.text), font, textWidth(width()), content_.textMaxLines)
            .draw(painter, {x, 0}, font, content_.textTone.resolved(colors));
    }
    if (content_.showsDisclosure) {
        const QRectF area = disclosureRect();
        const QFont font = platform::ui::qFont(content_.fonts.detailsLabel);
        const QColor tint = AutomationConsoleTone::secondary(0.7).resolved(colors);
        painter.setFont(font);
        painter.setPen(tint);
        painter.drawText(QPointF(area.left(), baseline), consoleText(content_.detailsLabel));
        const double side = content_.fonts.chevron.size;
        const QFontMetricsF metrics(font);
        // Centres the chevron on the label's text, not on the row: with an ascent of 10 and a
        // descent of 3 it lies 4 above the baseline.
        const QPointF centre(area.right() - side / 2, baseline - metrics.ascent() / 2 + metrics.descent() / 2 - 0.5);
        painter.save();
        // The origin moves to the chevron's centre so that it turns in place, from pointing right
        // at 0 to pointing down at 90 degrees.
        painter.translate(centre);
        painter.rotate(chevronAngle());
        platform::ui::Icons::draw(painter, "chevron.right", QRectF(-side / 2, -side / 2, side, side), tint, content_.fonts.chevron.weight);
        painter.restore();
    }
}

void AutomationCardHeader::hideEvent(QHideEvent* event) {
    // A turn cut short by hiding jumps to its end, so the header reappears with the right angle.
    if (chevronAngle_.isAnimating()) chevronAngle_.set(chevronAngle_.target());
    QWidget::hideEvent(event);
}

void AutomationCardHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still be inside the widget, so dragging off the header before letting go
    // does not toggle it.
    if (content_.showsDisclosure && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && toggle_) {
        // The owner hands every card a new action while it handles this one.
        const auto toggle = toggle_;
        // Nothing of this widget is used after the call, since the action may change or replace
        // its content.
        toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace mireluneoverlays

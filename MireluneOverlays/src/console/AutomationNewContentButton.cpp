/*
 * Draws the capsule that takes the user to new transcript content and works out how large it must
 * be. sizeHint and paintEvent use the same font, paddings and shadow margin, so a change to one of
 * them has to keep both in step.
 */
#include "AutomationNewContentButton.h"

#include <mireluneoverlays/console/AutomationConsoleTone.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptViewModel.h>

#include "AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

constexpr double paddingX = 10, paddingY = 6, arrowSpacing = 6, arrowSize = 10;

// Shared by measuring and painting; with two different fonts the title could run into the arrow.
platform::ui::FontSpec titleFont() { return platform::ui::FontSpec::system(10.5, platform::ui::semiboldWeight); }

}  // namespace

AutomationNewContentButton::AutomationNewContentButton(QWidget* parent) : QAbstractButton(parent) {
    setText(consoleText(AutomationExecutionTranscriptViewModel::newContentTitle()));
    setAccessibleName(consoleText(AutomationExecutionTranscriptViewModel::newContentAccessibilityLabel()));
    setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

QSize AutomationNewContentButton::sizeHint() const {
    const QFontMetricsF metrics(platform::ui::qFont(titleFont()));
    // A title 60.2 wide rounds up to 61, and with the gap of 6, the arrow of 10 and the paddings
    // of 20 the capsule is 97 wide. The margins on the next lines make the button 117.
    const double width = std::ceil(metrics.horizontalAdvance(text())) + arrowSpacing + arrowSize + 2 * paddingX;
    const double height = std::ceil(metrics.lineSpacing()) + 2 * paddingY;
    return {int(std::ceil(width + 2 * shadowMargin)), int(std::ceil(height + 2 * shadowMargin))};
}

QRectF AutomationNewContentButton::capsuleRect() const {
    // Undoes the margins that sizeHint added: a button 117 wide has its capsule from 10 to 107.
    return QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void AutomationNewContentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF capsule = capsuleRect();
    const QPainterPath shape = platform::ui::Paint::capsule(capsule);
    platform::ui::Paint::drawShadow(painter, shape, {platform::ui::Paint::black(0.08), 8, {0, 3}});
    // Tones are resolved at each paint, so the button follows a change of palette.
    painter.fillPath(shape, AutomationConsoleTone::primary(0.12).resolved(palette()));
    platform::ui::Paint::strokeInside(painter, shape, AutomationConsoleTone::primary(0.14).resolved(palette()), 1);
    const QColor tint = AutomationConsoleTone::primary(0.88).resolved(palette());
    const QFont font = platform::ui::qFont(titleFont());
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(tint);
    // Centres the text between ascent and descent: with an ascent of 10 and a descent of 3 the
    // baseline lies 3.5 below the middle.
    const double baseline = capsule.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(capsule.left() + paddingX, baseline), text());
    // Placed from the right edge: in the 97 wide capsule the arrow starts at 87, which is 6 after
    // the title's rounded end at 81.
    const double arrowX = capsule.right() - paddingX - arrowSize;
    platform::ui::Icons::draw(painter, "arrow.down", QRectF(arrowX, capsule.center().y() - arrowSize / 2, arrowSize, arrowSize), tint,
                              platform::ui::boldWeight);
}

}  // namespace mireluneoverlays

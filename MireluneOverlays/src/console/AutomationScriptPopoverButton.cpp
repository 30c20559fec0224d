/*
 * A small capsule button with an icon and a label that opens a popover with its script. A click
 * leads to showScript, which creates the popover as a child of the button unless one still exists.
 * The popover deletes itself on closing, so popover_ is a guarded pointer that turns null by
 * itself, and the close callback resets isShowingScript_.
 */
#include <mireluneoverlays/console/AutomationScriptPopoverButton.h>

#include <mireluneoverlays/console/AutomationConsoleTone.h>
#include <mireluneoverlays/console/AutomationScriptPopover.h>
#include <mireluneoverlays/console/AutomationVisibleText.h>

#include "AutomationConsoleLocalized.h"
#include "AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

// codeSize is both the font size of the label and the side of the icon's square.
constexpr double codePaddingX = 6, codePaddingY = 2, codeIconSpacing = 4, codeSize = 9.5;
const QSize scriptPopoverSize(420, 300);

platform::ui::FontSpec codeFont() { return platform::ui::FontSpec::system(codeSize, platform::ui::semiboldWeight); }

}  // namespace

// The script is kept as given; it is escaped for display when the popover is made.
AutomationScriptPopoverButton::AutomationScriptPopoverButton(std::string script, QWidget* parent)
    : QAbstractButton(parent), script_(std::move(script)) {
    setText(consoleText(consoleLocalized("Code")));
    setToolTip(consoleText(consoleLocalized("Show script")));
    setCursor(Qt::PointingHandCursor);
    // Keeps a layout from stretching the button beyond sizeHint, so the capsule stays tight around
    // its label.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { showScript(); });
}

AutomationScriptPopoverButton::~AutomationScriptPopoverButton() {
    // Deleted here while the button's members still exist; left to the base class, the child would
    // go only after them. The pointer is null if no popover was opened or the last one is gone.
    if (popover_) delete popover_.data();
}

QSize AutomationScriptPopoverButton::sizeHint() const {
    const QFontMetricsF metrics(platform::ui::qFont(codeFont()));
    // Icon, gap, label and both paddings: a label 24.3 wide gives 9.5 + 4 + 24.3 + 12 = 49.8,
    // rounded up to 50 so that the text is not cut.
    const double width = codeSize + codeIconSpacing + metrics.horizontalAdvance(text()) + 2 * codePaddingX;
    return {int(std::ceil(width)), int(std::ceil(metrics.lineSpacing() + 2 * codePaddingY))};
}

void AutomationScriptPopoverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPainterPath capsule = platform::ui::Paint::capsule(QRectF(rect()));
    painter.fillPath(capsule, AutomationConsoleTone::primary(0.08).resolved(palette()));
    platform::ui::Paint::strokeInside(painter, capsule, AutomationConsoleTone::primary(0.12).resolved(palette()), 1);
    const QColor tint = AutomationConsoleTone::secondary().resolved(palette());
    platform::ui::Icons::draw(painter, "chevron.left.forwardslash.chevron.right",
                              QRectF(codePaddingX, (height() - codeSize) / 2, codeSize, codeSize), tint, platform::ui::semiboldWeight);
    const QFont font = platform::ui::qFont(codeFont());
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(tint);
    // The label starts after padding, icon and gap, at 6 + 9.5 + 4 = 19.5, with its ascent and
    // descent centred in the height.
    painter.drawText(QPointF(codePaddingX + codeSize + codeIconSpacing, (height() + metrics.ascent() - metrics.descent()) / 2), text());
}

void AutomationScriptPopoverButton::showScript() {
    isShowingScript_ = true;
    // At most one popover exists per button; a further call leaves the present one as it is.
    if (popover_) return;
    platform::ui::FontSpec font = platform::ui::FontSpec::system(11, platform::ui::mediumWeight);
    font.monospaced = true;
    // The callback captures this, which holds because the popover is a child and cannot outlive
    // the button.
    popover_ = new AutomationScriptPopover(visiblyEscaped(script_), {scriptPopoverSize, consoleLocalized("Script"), font, 12, 10},
                                           [this] { isShowingScript_ = false; }, this);
    popover_->open(*this, AutomationScriptPopover::Edge::bottom);
}

// Null while no popover exists, so callers have to check the result.
AutomationScriptPopover* AutomationScriptPopoverButton::popover() const { return popover_; }

}  // namespace mireluneoverlays

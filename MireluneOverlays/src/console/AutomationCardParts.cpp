/*
 * Paints the rounded background of a transcript card and builds the selectable text labels shown
 * in it. Colours come from the palette in two ways: the fill and outline are resolved at once
 * against the palette passed in, while a label only names a palette role.
 */
#include "AutomationCardParts.h"

#include "AutomationConsoleText.h"

#include <platform/ui/Paint.h>

#include <QLabel>
#include <QPainter>

namespace mireluneoverlays::AutomationCardParts {

void paintBackground(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = platform::ui::Paint::roundedRect(rect, cornerRadius);
    painter.fillPath(shape, AutomationConsoleTone::primary(0.045).resolved(palette));
    platform::ui::Paint::strokeInside(painter, shape, AutomationConsoleTone::primary(0.08).resolved(palette), 1);
}

QLabel* selectableText(const std::string& text, const platform::ui::FontSpec& font, const AutomationConsoleTone& tone, QWidget* parent) {
    auto* label = new QLabel(consoleText(text), parent);
    // Plain text keeps QLabel from detecting tags in the text and rendering it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFont(platform::ui::qFont(font));
    // A role rather than a colour, so the text follows the palette the card ends up in.
    label->setForegroundRole(tone.base == AutomationConsoleTone::Base::secondary ? QPalette::PlaceholderText : QPalette::Text);
    // Ignored drops the label's own width hint, so a long unbroken line can't force the card
    // wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace mireluneoverlays::AutomationCardParts

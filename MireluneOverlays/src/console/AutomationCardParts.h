#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <platform/ui/TextMeasurer.h>

#include <string>

class QLabel;
class QPainter;
class QPalette;
class QRectF;
class QWidget;

namespace mireluneoverlays {

// What both transcript cards share.
namespace AutomationCardParts {

inline constexpr double padding = 8;
inline constexpr double spacing = 6;
inline constexpr double cornerRadius = 7;

// The card's rounded fill (primary at 0.045) with its inner outline (primary at 0.08).
void paintBackground(QPainter& painter, const QRectF& rect, const QPalette& palette);
// Text the user can select and copy, wrapped, without a line limit, in the primary or secondary
// text colour of the palette it is shown in.
QLabel* selectableText(const std::string& text, const platform::ui::FontSpec& font, const AutomationConsoleTone& tone, QWidget* parent);

}  // namespace AutomationCardParts

}  // namespace mireluneoverlays

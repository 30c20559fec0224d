#pragma once

#include <platform/ui/Binding.h>
#include <platform/ui/TextMeasurer.h>

#include <initializer_list>
#include <string>

class QAbstractButton;
class QLabel;
class QWidget;

namespace sonatrasettings::polish {

// The polish page's building blocks. Colours come from the palette roles the kit's semantic
// colours name, so every piece follows its window's appearance.

enum class Tone { primary, secondary };

// A plain text that wraps onto as many lines as its width needs.
QLabel* wrappedLabel(const std::string& text, const platform::ui::FontSpec& font, Tone tone = Tone::primary,
                     bool selectable = false);

// A kit symbol at 14 points in the secondary colour, centred in a 24 × 24 frame.
QWidget* rowIcon(const std::string& symbol);

// A flat button showing only a kit symbol of `size` points in the secondary colour.
QAbstractButton* symbolButton(const std::string& symbol, int size, const std::string& accessibleName);

// A title over a description, 2 points apart.
QWidget* labelBlock(const std::string& title, const platform::ui::FontSpec& titleFont, const std::string& description,
                    const platform::ui::FontSpec& descriptionFont, Tone titleTone = Tone::primary);

// The option row: an optional icon, the label block taking the free width, then the trailing
// controls; padded 16 points horizontally and 10 vertically.
QWidget* optionRow(const std::string& icon, const std::string& title, const std::string& description,
                   std::initializer_list<QWidget*> trailing);

// A hairline of the primary colour at a tenth, inset from the leading and trailing edges.
QWidget* insetDivider(int leading, int trailing = 0);

// A switch that writes through the binding when clicked; refreshSwitch() shows what the binding
// reads without writing.
QAbstractButton* bindingSwitch(platform::ui::Binding<bool> binding);
void refreshSwitch(QAbstractButton* toggle, bool value);

}  // namespace sonatrasettings::polish

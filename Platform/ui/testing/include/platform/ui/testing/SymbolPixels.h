#pragma once

#include <QImage>

#include <string>

namespace platform::ui::testing {

// The kit's symbol `name` drawn in white over the whole of a clear 24 by 24 image; a name the kit
// does not know leaves it clear.
QImage drawnSymbol(const std::string& name);
// How many pixels of that image the symbol paints.
int paintedSymbolPixels(const std::string& name);

}  // namespace platform::ui::testing

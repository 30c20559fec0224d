/*
 * Turns a tone into a concrete colour at the time of use, so primary and secondary follow the
 * palette passed in.
 */
#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <platform/ui/Paint.h>

#include <QPalette>

#include <algorithm>

namespace mireluneoverlays {

QColor AutomationConsoleTone::resolved(const QPalette& palette) const {
    namespace Paint = platform::ui::Paint;
    QColor color;
    switch (base) {
    case Base::white: color = Paint::white(); break;
    case Base::primary: color = palette.color(QPalette::Text); break;
    case Base::secondary: color = palette.color(QPalette::PlaceholderText); break;
    case Base::green: color = Paint::green(); break;
    case Base::blue: color = Paint::blue(); break;
    case Base::orange: color = Paint::orange(); break;
    case Base::given: color = given; break;
    }
    // The tone's opacity scales the colour's own alpha instead of replacing it: alpha 0.5 with
    // opacity 0.9 gives 0.45.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

}  // namespace mireluneoverlays

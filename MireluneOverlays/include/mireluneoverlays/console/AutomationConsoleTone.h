#pragma once

#include <QColor>

class QPalette;

namespace mireluneoverlays {

// A colour of the console as its views name it: white at an opacity (the dark notch look), the
// palette's primary or secondary text colour times an opacity (the panel look), a system colour,
// or a colour the host gave.
struct AutomationConsoleTone {
    enum class Base { white, primary, secondary, green, blue, orange, given };

    Base base = Base::primary;
    double opacity = 1;
    QColor given;

    static AutomationConsoleTone white(double opacity = 1) { return {Base::white, opacity}; }
    static AutomationConsoleTone primary(double opacity = 1) { return {Base::primary, opacity}; }
    static AutomationConsoleTone secondary(double opacity = 1) { return {Base::secondary, opacity}; }
    static AutomationConsoleTone green(double opacity = 1) { return {Base::green, opacity}; }
    static AutomationConsoleTone blue(double opacity = 1) { return {Base::blue, opacity}; }
    static AutomationConsoleTone of(const QColor& color) { return {Base::given, 1, color}; }

    // Primary is the palette's text colour, secondary its placeholder-text colour.
    QColor resolved(const QPalette& palette) const;

    friend bool operator==(const AutomationConsoleTone&, const AutomationConsoleTone&) = default;
};

}  // namespace mireluneoverlays

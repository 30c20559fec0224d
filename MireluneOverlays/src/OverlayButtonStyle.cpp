/*
 * Works out a button's fill and minimum height from its style; pressing lowers the value passed to
 * the colour, from 0.9 to 0.7 when prominent.
 */
#include <mireluneoverlays/OverlayButtonStyle.h>

#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>

#include <platform/ui/Paint.h>

namespace mireluneoverlays {

QColor OverlayButtonStyle::fill(bool pressed) const {
    namespace paint = platform::ui::Paint;
    if (isProminent) return paint::blue(pressed ? 0.7 : 0.9);
    return paint::white(pressed ? 0.08 : 0.15);
}

double OverlayButtonStyle::minimumHeight() const { return TranscriptionResultOverlayLayout::buttonHeight(fontSize); }

}  // namespace mireluneoverlays

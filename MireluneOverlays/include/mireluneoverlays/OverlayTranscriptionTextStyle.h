#pragma once

#include <platform/ui/Appearance.h>

#include <QColor>

#include <string_view>

namespace mireluneoverlays {

// The colours of live text, and whether its host puts a backdrop behind it.
struct OverlayTranscriptionTextStyle {
    QColor textColor;
    QColor backdropColor;
    QColor shadowColor;
    bool usesBackdrop = false;

    // The capsule looks get a backdrop; the orb and the island none. The scheme changes nothing.
    static OverlayTranscriptionTextStyle resolve(std::string_view overlayStyle, platform::ui::ColorScheme environmentColorScheme);

    friend bool operator==(const OverlayTranscriptionTextStyle&, const OverlayTranscriptionTextStyle&) = default;
};

}  // namespace mireluneoverlays

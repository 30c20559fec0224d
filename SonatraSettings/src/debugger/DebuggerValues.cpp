/*
 * Derives the toolbar button's title, symbol and tint, and a model chip's visible and spoken
 * names, from plain values without touching a widget. The three button methods test capturing
 * before active, and must keep that order so that title, icon and colour describe the same action.
 */
#include <sonatrasettings/debugger/DebuggerValues.h>

#include "SonatraSettingsStrings.h"

#include <charconv>

namespace sonatrasettings {

std::string DebuggerToolbarModel::buttonTitle() const {
    if (isCapturing) return localized("VoiceDebugger.FinishButton");
    if (isActive) return localized("VoiceDebugger.CancelButton");
    std::string suffix;
    if (latestDuration > 0) {
        // to_chars writes a point whatever the process locale: a readout, not prose.
        char seconds[64];
        // One decimal is kept, so a duration of 2.34 adds " • 2.3s" to the title; zero or less
        // leaves the suffix empty.
        const auto end = std::to_chars(seconds, seconds + sizeof seconds, latestDuration, std::chars_format::fixed, 1).ptr;
        suffix = " \u2022 " + std::string(seconds, end) + "s";
    }
    return localizedFormat("VoiceDebugger.ArmTestButtonFormat", {suffix});
}

const char* DebuggerToolbarModel::buttonSymbol() const {
    if (isCapturing) return "checkmark.circle";
    if (isActive) return "xmark.circle";
    return "record.circle";
}

DebuggerToolbarModel::Tint DebuggerToolbarModel::buttonTint() const {
    if (isCapturing) return Tint::green;
    if (isActive) return Tint::red;
    return Tint::accent;
}

std::string debugModelChipName(const DebugModelMetadata& metadata, bool showsParenthesizedName) {
    return showsParenthesizedName ? "(" + metadata.displayName + ")" : metadata.displayName;
}

// The spoken label never has parentheses, and names the source only when it is known.
std::string debugModelChipAccessibilityLabel(const DebugModelMetadata& metadata) {
    if (!metadata.source) return metadata.displayName;
    return metadata.displayName + ", " + (*metadata.source == DebugModelSource::cloud ? "cloud model" : "local model");
}

}  // namespace sonatrasettings

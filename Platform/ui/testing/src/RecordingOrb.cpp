/*
 * Every setter here appends one line of text to `calls_`, a name followed by the arguments, so a
 * test can read back what was called and in which order. Nothing is drawn. The display visibility
 * and the motion stretch flag are also kept as latest values beside the log.
 */
#include <platform/ui/testing/RecordingOrb.h>

#include <sstream>

namespace platform::ui::testing {

void RecordingOrb::setWavePreset(WavePreset preset) { calls_.push_back("wavePreset " + std::to_string(int(preset))); }
void RecordingOrb::setAudioScaleEnabled(bool enabled) { calls_.push_back("audioScale " + std::to_string(enabled)); }
// A stream drops trailing zeros: 1.5 is logged as "maxListenScale 1.5", where std::to_string would
// give "1.500000".
void RecordingOrb::setMaxListenScale(float scale) {
    std::ostringstream text;
    text << "maxListenScale " << scale;
    calls_.push_back(text.str());
}
void RecordingOrb::setLiquidGlassVariant(int variant) { calls_.push_back("variant " + std::to_string(variant)); }

void RecordingOrb::setDisplayVisible(bool visible, bool animated) {
    displayVisible_ = visible;
    calls_.push_back("setDisplayVisible " + std::to_string(visible) + (animated ? " animated" : ""));
}

void RecordingOrb::setMode(OrbMode mode) { calls_.push_back("setMode " + std::to_string(int(mode))); }

void RecordingOrb::setBands(AudioBands bands) {
    std::ostringstream text;
    text << "setBands " << bands.low << " " << bands.mid << " " << bands.high;
    calls_.push_back(text.str());
}

void RecordingOrb::setMotionStretchEnabled(bool enabled) {
    motionStretchEnabled_ = enabled;
    calls_.push_back("motionStretch " + std::to_string(enabled));
}

// Each match adds 1. The match is by prefix, so "setMode" counts all modes, but "setMode 1" would
// count "setMode 10" too.
int RecordingOrb::count(const std::string& prefix) const {
    int found = 0;
    for (const auto& call : calls_) found += call.starts_with(prefix);
    return found;
}

}  // namespace platform::ui::testing

#pragma once

#include <QSizeF>

class QWidget;

namespace platform::ui {

enum class OrbMode { idle, listening, working };
enum class WavePreset { flowing, rippling };

// Three levels, each 0 … 1, low to high.
struct AudioBands {
    float low = 0;
    float mid = 0;
    float high = 0;
    friend bool operator==(const AudioBands&, const AudioBands&) = default;
};

// The inner orb: what it does and what it follows.
class OrbView {
public:
    virtual ~OrbView() = default;
    virtual void setMode(OrbMode mode) = 0;
    virtual void setBands(AudioBands bands) = 0;
    // A brief stretch along a window move.
    virtual void setMotionStretchEnabled(bool enabled) = 0;
    virtual bool isMotionStretchEnabled() const = 0;
};

// The animated orb of the Siri look and the calls its host makes on it. LiquidGlassOrbContainer
// draws it; tests record the calls.
class OrbContainer {
public:
    virtual ~OrbContainer() = default;
    virtual QWidget* widget() = 0;
    virtual OrbView* orbView() = 0;
    virtual void setWavePreset(WavePreset preset) = 0;
    virtual void setAudioScaleEnabled(bool enabled) = 0;
    virtual void setMaxListenScale(float scale) = 0;
    virtual void setLiquidGlassVariant(int variant) = 0;
    // The size the orb is drawn in, its swell and glow included.
    virtual QSizeF requiredViewSize() const = 0;
    virtual void setDisplayVisible(bool visible, bool animated) = 0;
};

}  // namespace platform::ui

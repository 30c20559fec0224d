/*
 * Plays the container, its view and the widget in one object, so a test can hand it over as any of
 * the three and read back what was asked as text. Since widget() and orbView() both return this
 * object, calls through either interface end up in the same log. The getters defined here add
 * nothing to it.
 */
#pragma once

#include <platform/ui/OrbContainer.h>

#include <QWidget>

#include <string>
#include <vector>

namespace platform::ui::testing {

// An orb that draws nothing and records every call made on it, in order ("setMode 1",
// "setBands 0.5 0 0", "setDisplayVisible 1 animated", "motionStretch 0", …).
class RecordingOrb final : public QWidget, public OrbContainer, public OrbView {
public:
    explicit RecordingOrb(QSizeF requiredViewSize = {193, 193}) : requiredViewSize_(requiredViewSize) {}

    QWidget* widget() override { return this; }
    OrbView* orbView() override { return this; }
    void setWavePreset(WavePreset preset) override;
    void setAudioScaleEnabled(bool enabled) override;
    void setMaxListenScale(float scale) override;
    void setLiquidGlassVariant(int variant) override;
    QSizeF requiredViewSize() const override { return requiredViewSize_; }
    void setDisplayVisible(bool visible, bool animated) override;
    void setMode(OrbMode mode) override;
    void setBands(AudioBands bands) override;
    void setMotionStretchEnabled(bool enabled) override;
    bool isMotionStretchEnabled() const override { return motionStretchEnabled_; }

    const std::vector<std::string>& calls() const { return calls_; }
    // Empties the log only: the visible and motion stretch flags keep their values, so a test can
    // clear after its setup and count just what follows.
    void clearCalls() { calls_.clear(); }
    // How many recorded calls start with `prefix`.
    int count(const std::string& prefix) const;
    bool isDisplayVisible() const { return displayVisible_; }

private:
    QSizeF requiredViewSize_;
    bool motionStretchEnabled_ = false;
    bool displayVisible_ = false;
    std::vector<std::string> calls_;
};

}  // namespace platform::ui::testing

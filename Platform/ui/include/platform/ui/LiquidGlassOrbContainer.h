#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/FrameClock.h>
#include <platform/ui/OrbContainer.h>

#include <QWidget>

namespace platform::ui {

// Our orb: it breathes at rest, swells with the bands while listening (up to the listen scale
// with audio scale on) and swirls while working; with motion stretch on it stretches briefly
// along a window move. It shows and hides with a 0.25 s scale and fade, and repaints on the
// frame clock only while shown. Variant, wave preset and fade position pick its one palette.
class LiquidGlassOrbContainer final : public QWidget, public OrbContainer, public OrbView {
    Q_OBJECT

public:
    // `device` stands for a drawing device; ours draws with QPainter and takes none.
    LiquidGlassOrbContainer(double size, const void* device, double gradientFadePosition, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    OrbView* orbView() override { return this; }
    void setWavePreset(WavePreset preset) override { wavePreset_ = preset; }
    void setAudioScaleEnabled(bool enabled) override { audioScaleEnabled_ = enabled; }
    void setMaxListenScale(float scale) override { maxListenScale_ = scale; }
    void setLiquidGlassVariant(int variant) override { variant_ = variant; }
    QSizeF requiredViewSize() const override;
    void setDisplayVisible(bool visible, bool animated) override;

    void setMode(OrbMode mode) override { mode_ = mode; }
    void setBands(AudioBands bands) override { bands_ = bands; }
    void setMotionStretchEnabled(bool enabled) override { motionStretchEnabled_ = enabled; }
    bool isMotionStretchEnabled() const override { return motionStretchEnabled_; }

    OrbMode mode() const { return mode_; }
    bool isDisplayVisible() const { return displayVisible_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateFrames();
    double scaleNow(double time) const;

    double size_;
    double gradientFadePosition_;
    WavePreset wavePreset_ = WavePreset::flowing;
    bool audioScaleEnabled_ = false;
    float maxListenScale_ = 1;
    int variant_ = 0;
    OrbMode mode_ = OrbMode::idle;
    AudioBands bands_;
    bool motionStretchEnabled_ = false;
    bool displayVisible_ = false;
    AnimatedValue<double> presence_;  // 0 hidden … 1 shown: the scale and fade of showing
    AnimatedValue<double> stretch_;   // 0 … 1, after a window move
    AnimatedValue<double> level_;     // the band level followed
    FrameClock::Subscription frames_;
    QObject* watchedWindow_ = nullptr;
};

}  // namespace platform::ui

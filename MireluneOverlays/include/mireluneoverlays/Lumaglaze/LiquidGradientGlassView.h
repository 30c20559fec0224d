#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

namespace mireluneoverlays {

class ThinkingGlowMetalView;

enum class LiquidGradientState { idle, thinking };

// Values to set on a glass view; what is absent stays as it is.
struct LiquidGradientConfiguration {
    std::optional<QColor> color;
    std::optional<double> fadeStartPosition;
    std::optional<LiquidGradientState> state;
    std::optional<double> thinkingAnimationSpeed;
    std::optional<double> particleCount;
    std::optional<int> variant;
    std::optional<int> scrimState;
    std::optional<int> subduedState;
    std::optional<int> adaptiveAppearance;
    std::optional<int> contentLensing;
    std::optional<int> disableEmbeddingCount;
    std::optional<int> glassStyle;
    std::optional<double> cornerRadius;
};

// The liquid-glass background: a colour gradient that is solid from the top down to the fade
// start and clear at the bottom, with the thinking glow in a band along the bottom edge while
// thinking. There is no system glass here, so the glass style and the six private glass
// settings are kept as values and reach nothing; in the glass's place lies a dark translucent
// fill inside the rounded shape, darkening what is behind as the glass would, so that where the
// gradient fades white text still reads over a light desktop. Main thread.
class LiquidGradientGlassView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double defaultFadeStartPosition = 0.6;
    static constexpr double defaultThinkingAnimationSpeed = 8.0;
    static constexpr double minimumParticleCount = 0.0;
    static constexpr double maximumParticleCount = 100.0;
    static constexpr double defaultParticleCount = 0.0;
    static QColor defaultGradientColor() { return Qt::black; }
    // The glow's band is at most this high.
    static constexpr double glowBandHeight = 76;
    // The opacity of the black that stands in for the glass: over a white desktop, white text
    // (white at 0.86 too) reaches 4.5:1 even where the gradient is clear.
    static constexpr double glassBackdropOpacity = 0.6;

    explicit LiquidGradientGlassView(QWidget* parent = nullptr);

    QColor gradientColor() const { return gradientColor_; }
    void setGradientColor(const QColor& color);
    double fadeStartPosition() const { return fadeStartPosition_; }
    void setFadeStartPosition(double position);
    bool isGradientEnabled() const { return isGradientEnabled_; }
    void setGradientEnabled(bool enabled);
    LiquidGradientState state() const { return state_; }
    void setState(LiquidGradientState state);
    // Kept within 5 … 12.
    double thinkingAnimationSpeed() const { return storedThinkingAnimationSpeed_; }
    void setThinkingAnimationSpeed(double speed);
    // Kept within 0 … 100; not-a-number is 0.
    double particleCount() const { return storedParticleCount_; }
    void setParticleCount(double count);
    int glassStyle() const { return glassStyle_; }
    void setGlassStyle(int style) { glassStyle_ = style; }
    std::optional<int> variant() const { return variant_; }
    void setVariant(std::optional<int> value) { variant_ = value; }
    std::optional<int> scrimState() const { return scrimState_; }
    void setScrimState(std::optional<int> value) { scrimState_ = value; }
    std::optional<int> subduedState() const { return subduedState_; }
    void setSubduedState(std::optional<int> value) { subduedState_ = value; }
    std::optional<int> adaptiveAppearance() const { return adaptiveAppearance_; }
    void setAdaptiveAppearance(std::optional<int> value) { adaptiveAppearance_ = value; }
    std::optional<int> contentLensing() const { return contentLensing_; }
    void setContentLensing(std::optional<int> value) { contentLensing_ = value; }
    std::optional<int> disableEmbeddingCount() const { return disableEmbeddingCount_; }
    void setDisableEmbeddingCount(std::optional<int> value) { disableEmbeddingCount_ = value; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    // Sets each present value through its setter, in the order of the configuration's fields.
    void configure(const LiquidGradientConfiguration& configuration);

    // The gradient's stops: 0, the fade start within 0 … 1, and 1.
    std::array<double, 3> gradientLocations() const;
    // The radius a glass effect view would get: 6 beyond ours, so its rim is clipped away.
    double glassCornerRadius() const { return cornerRadius_ > 0 ? cornerRadius_ + 6 : 0; }
    ThinkingGlowMetalView& thinkingGlowView() { return *thinkingGlowView_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ThinkingGlowMetalView* thinkingGlowView_;
    QColor gradientColor_ = defaultGradientColor();
    double fadeStartPosition_ = defaultFadeStartPosition;
    bool isGradientEnabled_ = true;
    LiquidGradientState state_ = LiquidGradientState::idle;
    double storedThinkingAnimationSpeed_ = defaultThinkingAnimationSpeed;
    double storedParticleCount_ = defaultParticleCount;
    int glassStyle_ = 0;
    std::optional<int> variant_;
    std::optional<int> scrimState_;
    std::optional<int> subduedState_;
    std::optional<int> adaptiveAppearance_;
    std::optional<int> contentLensing_;
    std::optional<int> disableEmbeddingCount_;
    double cornerRadius_ = 0;
};

// The liquid-gradient look as a value: what applyAll sets on a glass view, in this order.
struct Lumaglaze {
    QColor color = Qt::black;
    double fadeStartPosition = LiquidGradientGlassView::defaultFadeStartPosition;
    LiquidGradientState state = LiquidGradientState::idle;
    double thinkingAnimationSpeed = LiquidGradientGlassView::defaultThinkingAnimationSpeed;
    double particleCount = LiquidGradientGlassView::defaultParticleCount;
    std::optional<int> variant;
    std::optional<int> scrimState;
    std::optional<int> subduedState;
    std::optional<int> adaptiveAppearance;
    std::optional<int> contentLensing;
    std::optional<int> disableEmbeddingCount;
    double cornerRadius = 0;

    void applyAll(LiquidGradientGlassView& view) const;
};

// Puts a glass view with `look` behind every other child of `host`, filling it; the view is
// returned so a later update can applyAll again.
LiquidGradientGlassView* liquidGradient(QWidget& host, const Lumaglaze& look);

// Adds a glass view over `view`'s other children, resizing with it, with these values set.
LiquidGradientGlassView* applyLiquidGradientOverlay(QWidget& view, const QColor& color, double fadeStartPosition, LiquidGradientState state,
                                                    double thinkingAnimationSpeed, double particleCount);

}  // namespace mireluneoverlays

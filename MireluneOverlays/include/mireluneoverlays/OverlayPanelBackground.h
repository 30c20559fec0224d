#pragma once

#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>

#include <QColor>
#include <QWidget>

#include <optional>

namespace mireluneoverlays {

// What overlay panels paint behind their content, with the outline laid over it:
// - liquid gradient: the Lumaglaze look, clipped to the rounded rectangle;
// - glass: the rounded rectangle filled with a material colour.
struct OverlayPanelBackgroundStyle {
    enum class Kind { liquidGradient, glass };

    Kind kind = Kind::glass;
    double cornerRadius = 18;
    QColor strokeColor;
    double strokeWidth = 1;
    Lumaglaze look;    // liquid gradient
    QColor material;   // glass
};

class OverlayPanelBackground final : public QWidget {
    Q_OBJECT

public:
    explicit OverlayPanelBackground(OverlayPanelBackgroundStyle style, QWidget* parent = nullptr);
    void setStyle(OverlayPanelBackgroundStyle style);
    const OverlayPanelBackgroundStyle& style() const { return style_; }
    LiquidGradientGlassView* glass() const { return glass_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Outline;

    OverlayPanelBackgroundStyle style_;
    LiquidGradientGlassView* glass_ = nullptr;
    Outline* outline_;
};

}  // namespace mireluneoverlays

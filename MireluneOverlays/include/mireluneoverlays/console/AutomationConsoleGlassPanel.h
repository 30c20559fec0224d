#pragma once

#include <QObject>
#include <QPainterPath>

class QPainter;
class QWidget;

namespace mireluneoverlays {

class LiquidGradientGlassView;

// The console card's background on its host widget: the liquid gradient when the user has it
// on, else the frosted material (light under a light palette) with a faint white wash; either way the host and its children
// are clipped to a continuous rounded rectangle. The host calls paint() first in its paintEvent.
// Main thread.
class AutomationConsoleGlassPanel final : public QObject {
    Q_OBJECT

public:
    AutomationConsoleGlassPanel(QWidget& host, bool liquidGradientEnabled, bool isThinking, double cornerRadius);

    void apply(bool liquidGradientEnabled, bool isThinking, double cornerRadius);
    // Draws the background of the gradient-off look; nothing while the gradient is on.
    void paint(QPainter& painter) const;
    QPainterPath shape() const;

    bool liquidGradientEnabled() const { return liquidGradientEnabled_; }
    bool isThinking() const { return isThinking_; }
    double cornerRadius() const { return cornerRadius_; }
    // The glass view while the gradient is on; null otherwise.
    LiquidGradientGlassView* glassView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clipHost();

    QWidget& host_;
    bool liquidGradientEnabled_;
    bool isThinking_;
    double cornerRadius_;
    LiquidGradientGlassView* glass_ = nullptr;
};

}  // namespace mireluneoverlays

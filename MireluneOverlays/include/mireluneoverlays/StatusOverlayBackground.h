#pragma once

#include <mireluneoverlays/SonatraStatusOverlayContent.h>

#include <QWidget>

namespace mireluneoverlays {

class LiquidGradientGlassView;

// The backdrop of the status content's cards and island: the black notch shape in the island
// style, else the liquid gradient or the frosted material in a 20-point rounded rectangle, with
// a faint outline. It fills the frame its user gives it.
class StatusOverlayBackground final : public QWidget {
    Q_OBJECT

public:
    explicit StatusOverlayBackground(QWidget* parent = nullptr);
    void setLook(SonatraStatusOverlayContent::Backdrop backdrop, NotchShape islandShape);
    SonatraStatusOverlayContent::Backdrop backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SonatraStatusOverlayContent::Backdrop backdrop_ = SonatraStatusOverlayContent::Backdrop::material;
    NotchShape islandShape_;
    LiquidGradientGlassView* glass_ = nullptr;
};

// The prompt pill: the spinner and, while a prompt runs on selected text, its name, on a capsule
// of liquid gradient (outside the island, when enabled) or material.
class StatusOverlayPromptHintView final : public QWidget {
    Q_OBJECT

public:
    explicit StatusOverlayPromptHintView(const SonatraStatusOverlayContent& content, bool showsSpinner, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const SonatraStatusOverlayContent& content_;
    QWidget* spinner_ = nullptr;
    LiquidGradientGlassView* glass_ = nullptr;
};

}  // namespace mireluneoverlays

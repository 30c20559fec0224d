#pragma once

#include <mireluneoverlays/VoiceCaptureOverlayViewModel.h>

#include <platform/ui/FrameClock.h>

#include <QWidget>

namespace mireluneoverlays {

class AnimatedTranscriptionText;
class AutomationTextView;
class LiquidGradientGlassView;
class SiriLiquidFlowOrbView;
class SiriOrbStatusOverlay;
class StandardOverlayAnimatedSurface;
class VoiceCaptureOverlaySpinningLoader;

// The capture indicator: the capsule on its animated surface (top, bottom), the island column
// hanging from the notch, or the Siri orb or its armed pill, drawn from VoiceCaptureOverlayViewModel
// at exactly its content size. Main thread.
class VoiceCaptureOverlayView final : public QWidget {
    Q_OBJECT

public:
    VoiceCaptureOverlayView(const VoiceCaptureOverlayModel& model, VoiceCaptureOverlayPresentation presentation,
                            platform::ui::Screen targetScreen, QWidget* parent = nullptr);
    ~VoiceCaptureOverlayView() override;

    void setPresentation(VoiceCaptureOverlayPresentation presentation);
    // The model changed: the look and sizes are taken again.
    void refresh();
    const VoiceCaptureOverlayViewModel& viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class WaveformSlotView;

    void buildLook();
    void buildStandardLook();
    void buildIslandLook();
    void updateRows();
    void updateSiri();
    void updateBacking();
    void placeParts();
    void paintStandardChrome(QPainter& painter) const;
    void paintIslandEars(QPainter& painter) const;
    QRectF surfaceRect() const;

    VoiceCaptureOverlayViewModel viewModel_;
    VoiceOverlayVisualStyle builtStyle_;
    bool appeared_ = false;
    WaveformSlotView* waveform_ = nullptr;
    AutomationTextView* promptName_ = nullptr;
    AutomationTextView* microphoneName_ = nullptr;
    AutomationTextView* status_ = nullptr;
    AnimatedTranscriptionText* transcript_ = nullptr;
    StandardOverlayAnimatedSurface* surface_ = nullptr;
    QWidget* backing_ = nullptr;
    QWidget* column_ = nullptr;
    LiquidGradientGlassView* glass_ = nullptr;
    SiriLiquidFlowOrbView* orb_ = nullptr;
    SiriOrbStatusOverlay* pill_ = nullptr;
    std::string pillText_;
};

}  // namespace mireluneoverlays

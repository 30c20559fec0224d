#pragma once

#include <mireluneoverlays/SonatraStatusOverlayContent.h>

#include <platform/Geometry.h>

#include <QWidget>

#include <optional>

namespace platform {
class Pasteboard;
}

namespace mireluneoverlays {

class StatusOverlayBackground;
class VoiceCaptureOverlayView;

// What fills a capture panel: the capture indicator, the prompt pill, a card or the console, on
// the island's backdrop in the island style; picked again whenever the inputs or the model
// change (a queued pass, so a button may change the stage from its own click). Main thread.
class SonatraStatusOverlayContentView final : public QWidget {
    Q_OBJECT

public:
    SonatraStatusOverlayContentView(VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen, platform::Pasteboard& pasteboard,
                                    QWidget* parent = nullptr);

    void setInputs(SonatraStatusOverlayContent::Inputs inputs);
    const SonatraStatusOverlayContent& content() const { return content_; }
    // The part that draws, in this widget's coordinates: what takes clicks.
    std::optional<QRect> drawnRect() const;
    QWidget* stageWidget() const { return stage_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shown {
        SonatraStatusOverlayContent::StageContent content;
        SonatraStatusOverlayContent::Composition composition;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void scheduleRebuild();
    void rebuild();
    void place();
    QWidget* makeStageWidget();

    SonatraStatusOverlayContent content_;
    platform::Pasteboard& pasteboard_;
    std::optional<Shown> shown_;
    bool rebuildPending_ = false;
    StatusOverlayBackground* backdrop_ = nullptr;
    QWidget* stage_ = nullptr;
    VoiceCaptureOverlayView* indicator_ = nullptr;
};

}  // namespace mireluneoverlays

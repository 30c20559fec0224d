#pragma once

#include <platform/Geometry.h>
#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Pasteboard;
}

namespace mireluneoverlays {

class ScaleFadeEffect;
class SonatraStatusOverlayContentView;
class VoiceCaptureOverlayModel;
class VoiceCaptureOverlayRootView;

// The capture panel's hosted content: the root view's status content, faded and scaled by its
// visibility, padded and aligned as the root view says, inside a plain container that fills the
// window. Keeps the model alive while it draws. Main thread.
class VoiceCaptureOverlayHostingView final : public QWidget {
    Q_OBJECT

public:
    VoiceCaptureOverlayHostingView(std::shared_ptr<VoiceCaptureOverlayModel> model, std::unique_ptr<VoiceCaptureOverlayRootView> root,
                                   platform::Pasteboard& pasteboard);
    ~VoiceCaptureOverlayHostingView() override;

    // Whether a press on the content may drag the window (the window's movable background).
    bool allowsDragToMove = false;

    // The window's content; this view fills it. Unowned until a window hosts it.
    QWidget* container() const { return container_; }
    VoiceCaptureOverlayRootView& rootView() const { return *root_; }
    SonatraStatusOverlayContentView& content() const { return *content_; }
    // What the content takes at its own size, its padding included.
    platform::Size fittingSize() const;
    void syncToContainer();
    // The window-local parts that draw, for a window of `windowSize`.
    std::vector<platform::Rect> drawnRegion(platform::Size windowSize) const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void contentChanged();
    void applyEffect();
    void place();

    std::shared_ptr<VoiceCaptureOverlayModel> model_;
    std::unique_ptr<VoiceCaptureOverlayRootView> root_;
    QWidget* container_;
    SonatraStatusOverlayContentView* content_;
    ScaleFadeEffect* effect_;
    platform::ui::AnimatedValue<double> opacity_;
    platform::ui::AnimatedValue<double> scale_;
};

}  // namespace mireluneoverlays

#pragma once

#include <mireluneoverlays/SiriTextOverlayPresentation.h>

#include <platform/Geometry.h>
#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <functional>

namespace platform::ui {
class WindowPort;
}

namespace mireluneoverlays {

class SiriOrbMetadataOverlay;
class VoiceCaptureSiriTextOverlayPanel;
class ScaleFadeEffect;

// The Siri text panel's content: the bubble of the state's presentation at the bottom centre,
// scaled about its bottom by the entry scale and faded by the visibility, reporting its size.
class SiriTextOverlayRootView final : public QWidget {
    Q_OBJECT

public:
    SiriTextOverlayRootView(SiriTextOverlayPanelState& state, std::function<void(platform::Size)> onSizeChange, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void presentationChanged();
    void reportSize();
    void place();

    SiriTextOverlayPanelState& state_;
    std::function<void(platform::Size)> onSizeChange_;
    SiriOrbMetadataOverlay* bubble_ = nullptr;
    ScaleFadeEffect* effect_ = nullptr;
    platform::ui::AnimatedValue<double> opacity_;
    platform::ui::AnimatedValue<double> scale_;
};

// Makes the panel's root view, hosted transparently in `window`, its size reports going to the
// panel; the window owns it.
SiriTextOverlayRootView* hostSiriTextOverlayRootView(VoiceCaptureSiriTextOverlayPanel& panel, platform::ui::WindowPort& window);

}  // namespace mireluneoverlays

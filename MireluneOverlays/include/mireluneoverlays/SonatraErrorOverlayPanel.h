#pragma once

#include <mireluneoverlays/SonatraErrorOverlayCardModel.h>
#include <mireluneoverlays/SonatraErrorOverlayInteractionModel.h>

#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WindowPort.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace mireluneoverlays {

class OverlayPanelDragHandler;
class VoiceCaptureOverlayModel;

// The window of the error card on one screen: at the bottom centre of the visible frame, as
// large as the card within half the visible width, re-measured 16 ms after the last request
// while it shows. It shows without taking the keyboard from the application in front and takes
// it when the user presses the mouse inside it; from then on Return, Space and Enter ask for the
// details and Escape, Backspace and Delete dismiss. Once dragged it keeps its place. The
// deferred re-measure runs on platform::Scheduler::shared(). Main thread.
class SonatraErrorOverlayPanel {
public:
    // Makes the hosted root view over the card's model; none in tests without a display.
    using RootViewFactory = std::function<QWidget*(SonatraErrorOverlayCardModel&)>;

    // Drives `window` (level 25). The model is held weakly.
    SonatraErrorOverlayPanel(VoiceCaptureOverlayModel* overlayModel, platform::ui::Screen targetScreen,
                             std::shared_ptr<platform::ui::WindowPort> window, const RootViewFactory& makeRootView = defaultRootView());
    ~SonatraErrorOverlayPanel();
    SonatraErrorOverlayPanel(const SonatraErrorOverlayPanel&) = delete;
    SonatraErrorOverlayPanel& operator=(const SonatraErrorOverlayPanel&) = delete;

    static RootViewFactory defaultRootView();

    void refreshLayout();
    // Does nothing once the user dragged the panel.
    void positionOnTargetScreen();
    // Asks the card to switch between its summary and its details.
    void presentDetails() { interactionModel_.requestDetails(); }

    const platform::ui::Screen& targetScreen() const { return targetScreen_; }
    SonatraErrorOverlayInteractionModel& interactionModel() { return interactionModel_; }
    SonatraErrorOverlayCardModel& card() { return *card_; }
    bool hasUserDragged() const { return hasUserDragged_; }
    platform::Size fittingContentSize() const;
    // A card of natural size `fit`: at least the minimum for the font size, at most half the
    // visible width, and no taller than the visible height less 96 unless the minimum is.
    static platform::Size fittingSize(platform::Size fit, double panelFontSize, const platform::ui::Screen& screen);
    // Whether the key press was consumed.
    bool handleKeyDown(const platform::ui::WindowEvent& event);

private:
    void handle(const platform::ui::WindowEvent& event);
    void resizeToFit();
    void dismiss();

    const platform::ui::Screen targetScreen_;
    QPointer<VoiceCaptureOverlayModel> overlayModel_;
    SonatraErrorOverlayInteractionModel interactionModel_;
    std::shared_ptr<platform::ui::WindowPort> window_;
    std::unique_ptr<SonatraErrorOverlayCardModel> card_;
    QWidget* hostingView_ = nullptr;
    bool hasUserDragged_ = false;
    std::unique_ptr<OverlayPanelDragHandler> dragHandler_;
    std::optional<platform::TimerHandle> pendingLayoutTask_;
};

}  // namespace mireluneoverlays

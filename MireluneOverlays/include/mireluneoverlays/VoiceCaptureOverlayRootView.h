#pragma once

#include <mireluneoverlays/SonatraStatusOverlayContent.h>

#include <keelbase/presentation/VoiceCaptureStage.h>

#include <platform/Scheduler.h>
#include <platform/ui/Animation.h>
#include <platform/ui/Screen.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace mireluneoverlays {

class VoiceCaptureOverlayModel;

// What a capture panel hosts around its status content: a copy of the model's stage and texts
// taken while the overlay should show (so the last content stays through the exit), whether
// anything is drawn, the show and hide fades, and for the Siri style the delayed armed status,
// orb reveal and staged dismissal. It tells its panel when a layout pass is due and the model's
// hideOverlayPanels when an exit is over. Its delayed steps run on platform::Scheduler::shared().
// Main thread; the widget VoiceCaptureOverlayRootWidget draws it.
class VoiceCaptureOverlayRootView {
public:
    using VisibilityListener = std::function<void(bool isVisible, const platform::ui::Animation& animation)>;

    VoiceCaptureOverlayRootView(VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen, std::function<void()> onLayoutNeeded);
    ~VoiceCaptureOverlayRootView();
    VoiceCaptureOverlayRootView(const VoiceCaptureOverlayRootView&) = delete;
    VoiceCaptureOverlayRootView& operator=(const VoiceCaptureOverlayRootView&) = delete;

    // The hosting view came on screen or left it.
    void appear();
    void disappear();

    // Told at every change of isVisible, with the animation it changes along.
    void setVisibilityListener(VisibilityListener listener) { visibilityListener_ = std::move(listener); }
    // Told whenever what the content shows changed.
    void setContentListener(std::function<void()> listener) { contentListener_ = std::move(listener); }

    bool isVisible() const { return isVisible_; }
    const keelbase::VoiceCaptureStage& activeModelStage() const { return activeModelStage_; }
    bool activeSiriOrbVisible() const { return activeSiriOrbVisible_; }
    bool hasSiriOrbPresented() const { return hasSiriOrbPresented_; }
    bool isSiriArmedStatusVisible() const { return isSiriArmedStatusVisible_; }
    // What the status content is given.
    SonatraStatusOverlayContent::Inputs contentInputs() const;

    bool isCurrentSiriArmedStage() const;
    bool shouldRenderActiveOverlay() const;
    double overlayVisibilityScale() const;
    // Anchor and alignment: the bottom centre for the bottom style, the top centre for the others.
    bool anchorsAtBottom() const;
    double standardCaptureHostSafety() const;

    VoiceCaptureOverlayModel& model() const { return model_; }
    const platform::ui::Screen& targetScreen() const { return targetScreen_; }

private:
    using Task = std::optional<platform::TimerHandle>;

    bool isSiri() const;
    void connectModel();
    void show();
    void hide();
    void copyModelValues();
    void onChange(const std::function<void()>& apply);
    void setVisible(bool visible, const platform::ui::Animation& animation);
    void clearActiveOverlayState();
    void resetSiriEntranceStateIfNeeded();
    void updateSiriEntranceForCurrentStage();
    void scheduleSiriArmedStatusIfNeeded();
    void revealSiriOrbIfNeeded();
    void scheduleSiriIdleDismissal();
    void finishDismissal();
    void layoutNeeded();
    void contentChanged();
    // Runs `work` after `delay` while this view lives.
    platform::TimerHandle after(double seconds, std::function<void()> work);
    static void cancel(Task& task);

    VoiceCaptureOverlayModel& model_;
    platform::ui::Screen targetScreen_;
    std::function<void()> onLayoutNeeded_;
    VisibilityListener visibilityListener_;
    std::function<void()> contentListener_;
    std::unique_ptr<QObject> connections_;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);

    bool isVisible_ = false;
    keelbase::VoiceCaptureStage activeModelStage_ = keelbase::VoiceCaptureStage::idle();
    std::optional<std::string> activeResultSummary_;
    std::optional<std::string> activeResultDetail_;
    std::optional<std::string> activeProgressDetail_;
    std::optional<std::string> activeLiveTranscriptionText_;
    bool activeSiriOrbVisible_ = false;
    bool hasSiriOrbPresented_ = false;
    bool isSiriArmedStatusVisible_ = false;
    Task pendingSiriArmedStatusTask_;
    Task pendingSiriOrbRevealTask_;
    Task pendingSiriDismissTask_;
};

}  // namespace mireluneoverlays

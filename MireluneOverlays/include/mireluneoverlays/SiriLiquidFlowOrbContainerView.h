#pragma once

#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/OrbContainer.h>

#include <optional>

namespace mireluneoverlays {

// Where the orb's host is: its window, its bounds, and whether the orb is on screen with it.
class OrbHostGeometry {
public:
    virtual ~OrbHostGeometry() = default;
    virtual bool isInWindow() const = 0;
    virtual bool isWindowVisible() const = 0;
    virtual platform::Size bounds() const = 0;
    virtual platform::Rect windowFrame() const = 0;
    virtual bool isOrbInWindow() const = 0;
    virtual platform::Size orbBounds() const = 0;
};

// Hosts the orb of the Siri look: configures it, forwards mode and bands, and shows it only once
// its window's geometry has settled (three equal samples 16 ms apart, or after 24 samples when it
// is the expected square); motion stretch comes back 650 ms after a reveal. Its delayed steps run
// on platform::Scheduler::shared(). Main thread.
class SiriLiquidFlowOrbContainerView {
public:
    SiriLiquidFlowOrbContainerView(platform::ui::OrbContainer& orb, const OrbHostGeometry& geometry);
    ~SiriLiquidFlowOrbContainerView();
    SiriLiquidFlowOrbContainerView(const SiriLiquidFlowOrbContainerView&) = delete;
    SiriLiquidFlowOrbContainerView& operator=(const SiriLiquidFlowOrbContainerView&) = delete;

    void update(platform::ui::OrbMode mode, platform::ui::AudioBands bands, bool isVisible);
    // The host entered (true) or left (false) a window.
    void viewDidMoveToWindow(bool inWindow);
    // The orb's frame in the host: its required size, centred.
    platform::Rect orbFrame() const;

    bool appliedDisplayVisible() const { return appliedDisplayVisible_; }
    bool targetDisplayVisible() const { return targetDisplayVisible_; }
    bool hasRenderableGeometry() const;
    bool isReadyToApplyVisibleState();

private:
    using Task = std::optional<platform::TimerHandle>;

    void forwardModeAndBands();
    void scheduleDisplayVisibility(bool animated);
    void revealTry(bool animated, int tries);
    void applyDisplayVisible(bool visible, bool animated);
    void scheduleMotionStretchRestore();
    void resetReadinessSamples();
    bool hasExpectedSide() const;
    static void cancel(Task& task);

    platform::ui::OrbContainer& orb_;
    const OrbHostGeometry& geometry_;
    bool appliedDisplayVisible_ = false;
    bool targetDisplayVisible_ = false;
    Task pendingDisplayTask_;
    Task pendingMotionStretchRestoreTask_;
    platform::Size lastReadinessBoundsSize_;
    platform::Rect lastReadinessWindowFrame_;
    int stableGeometrySampleCount_ = 0;
    platform::ui::OrbMode currentMode_ = platform::ui::OrbMode::idle;
    platform::ui::AudioBands currentBands_;
};

}  // namespace mireluneoverlays

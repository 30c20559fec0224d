#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>

#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <base/LivenessToken.h>
#include <base/UUID.h>
#include <platform/Clock.h>
#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Scheduler;
class SyntheticInput;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
struct Animation;
class WindowPort;
}  // namespace platform::ui
namespace tappelin {
struct KeyItem;
}
namespace tappelinsettings {
class TappelinSettingsModelProtocol;
}

namespace mirelunefeature {

class DashboardSystemInput;
class DashboardTappelinModel;
class MireluneDashboardModel;

// The on-screen keyboard: its panel shown, placed and sized in overlay coordinates and steered
// from the remote's touch surface; its keys pressed with the four sticky modifiers, their press
// feedback, the held buttons' repeats and the battery reveal. Its observable state (panel, tasks,
// focus, feedback) is the dashboard's, read and written through it so that the dashboard signals
// each change; the keyboard keeps its view's model and reaches the rest through its seams. The
// dashboard's members of the same names delegate here and say what each does. Its tasks end with
// the dashboard, and do nothing once the keyboard has gone. Main thread.
class DashboardKeyboard {
public:
    struct Seams {
        platform::Scheduler* scheduler = nullptr;
        platform::UserDefaults* defaults = nullptr;  // the panel's width and origin, the key sound, the burst switch
        platform::SyntheticInput* input = nullptr;   // none: no key is posted and the pointer is left alone
        DashboardSystemInput* systemInput = nullptr;  // none: the physical keys are not followed
        std::function<std::unique_ptr<platform::ui::WindowPort>()> makeWindow;  // none, or none made: no panel
        // The screens in overlay coordinates, the primary display first, and the pointer on them;
        // a missing seam gives none.
        std::function<std::vector<platform::ui::Screen>()> screens;
        std::function<std::optional<platform::Point>(const std::vector<platform::ui::Screen>&)> pointerLocation;
    };

    DashboardKeyboard(MireluneDashboardModel& dashboard, Seams seams);
    ~DashboardKeyboard();
    DashboardKeyboard(const DashboardKeyboard&) = delete;
    DashboardKeyboard& operator=(const DashboardKeyboard&) = delete;

    void toggleTappelin();
    void activateTappelin();
    void deactivateTappelin();
    void handleKeyboardTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches);
    void resizeKeyboard(bool increasing, double delta, bool animate);
    void updateKeyboardPanelFrame(bool animate);
    void moveKeyboardPanel(keelbase::RemoteCommand direction, double moveAmount, bool animate);
    void updateKeyboardWidth(double width);
    double maxKeyboardWidth() const;
    double keyboardHeight() const;

    void pressKey(const tappelin::KeyItem& key);
    void pressHighlightedKey();
    void registerKeyPressHighlight(std::uint16_t keyCode);
    void releaseKeyPressHighlight(std::uint16_t keyCode);
    static const std::set<std::uint16_t>& modifierToggleKeyCodes();
    void startResizeRepeating(bool increasing);
    void startBackspaceRepeating();
    void startDirectionRepeating(keelbase::RemoteCommand direction);
    void stopResizeRepeating();
    void stopBackspaceRepeating();
    void stopDirectionRepeating();
    void triggerBatterySequence();

    // The model the keyboard's view and its settings page read.
    tappelinsettings::TappelinSettingsModelProtocol& model() const;

private:
    std::vector<platform::ui::Screen> screens() const;
    std::optional<platform::Point> pointerLocation(const std::vector<platform::ui::Screen>& screens) const;
    // Runs `step` `delay` from now unless the task is cancelled first (or in any case, when
    // `evenIfCancelled`).
    DashboardTask startDelayed(platform::Duration delay, std::function<void()> step, bool evenIfCancelled = false);
    // A hold-to-repeat loop: `step(t)` after the start delay and then every interval, t being the
    // seconds since `start`, until the task is cancelled or `step` returns false.
    DashboardTask startRepeating(platform::Duration startDelay, platform::Duration interval, platform::Duration start,
                                 std::function<bool(double)> step);

    void makeKeyboardPanel();
    void placeKeyboardPanel(const std::vector<platform::ui::Screen>& screens);
    void applyKeyboardPanelFrame(platform::Rect frame, const platform::ui::Animation& animation);
    void chooseHighlightedKey();
    void restartGlowFadeTask();
    void cancelGlowFadeTask();
    void removeBurstLayer(const base::UUID& id);
    void clearKeyPressFeedback();
    void postDeleteKeyPress();
    void cancelKeyboardTasks();

    MireluneDashboardModel& dashboard_;
    Seams seams_;
    std::unique_ptr<DashboardTappelinModel> model_;
    // Watched by the tasks and the panel's scroll handler, which may outlive the keyboard.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

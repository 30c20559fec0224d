#pragma once

#include <mirelunefeature/dashboard/DashboardKeyboardProperties.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>

#include <base/CancellationToken.h>
#include <base/LivenessToken.h>
#include <platform/ui/Screen.h>

#include <QObject>

#include <functional>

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
class TappelinModelProtocol;
}

namespace mirelunefeature {

// The on-screen keyboard: its panel shown, placed and sized in overlay coordinates and steered
// from the remote's touch surface; its keys pressed with the four sticky modifiers, their press
// feedback, the held buttons' repeats and the battery reveal. It keeps its observable state
// (panel, tasks, focus, feedback) and signals each change; the dashboard re-exposes both under
// the same names. Everything else it reaches through the seams it is made with. Its tasks end
// with its owner's lifetime, and do nothing once the keyboard has gone. Main thread.
class DashboardKeyboard final : public QObject, public DashboardKeyboardConstants {
    Q_OBJECT

public:
    struct Seams {
        platform::Scheduler* scheduler = nullptr;
        // The panel's width and origin, the key sound, the burst switch, the animation switch and
        // the trackpad speed.
        platform::UserDefaults* defaults = nullptr;
        platform::SyntheticInput* input = nullptr;  // none: no key is posted and the pointer is left alone
        std::function<std::unique_ptr<platform::ui::WindowPort>()> makeWindow;  // none, or none made: no panel
        tappelin::TappelinModelProtocol* viewModel = nullptr;  // what the panel's view reads; none: no panel
        // The screens in overlay coordinates, the primary display first, and the pointer on them;
        // a missing seam gives none.
        std::function<std::vector<platform::ui::Screen>()> screens;
        std::function<std::optional<platform::Point>(const std::vector<platform::ui::Screen>&)> pointerLocation;
        // Cancelled when the keyboard's owner goes, which ends the keyboard's tasks.
        base::CancellationToken lifetime;
        // Told every value setTappelinActive writes, after the keyboard took it.
        std::function<void(bool active)> activeChanged;
        // Follows the physical keyboard's keys (true) or stops; none: they are not followed.
        std::function<void(bool follows)> followPhysicalKeyboard;
        // The result panel: a touch that ends while it shows is no tap, and no key is pressed
        // just after its confirmation. A missing seam gives none shown and none confirmed.
        std::function<bool()> isResultShown;
        std::function<std::optional<platform::Duration>()> lastResultConfirmation;
    };

    explicit DashboardKeyboard(Seams seams);
    ~DashboardKeyboard() override;
    DashboardKeyboard(const DashboardKeyboard&) = delete;
    DashboardKeyboard& operator=(const DashboardKeyboard&) = delete;

    MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_KEYBOARD_MEMBERS(MIRELUNE_KEYBOARD_MEMBER_DECLARATION)

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    void didSet_isKeyboardAnimationsEnabled(bool previous);
    void didSet_keyboardTrackpadSpeed(double previous);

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

    Seams seams_;
    MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    // Watched by the tasks and the panel's scroll handler, which may outlive the keyboard.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

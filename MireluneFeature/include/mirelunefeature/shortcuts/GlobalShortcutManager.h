#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/shortcuts/GlobalShortcutDashboard.h>
#include <mirelunefeature/shortcuts/ShortcutEventAction.h>
#include <mirelunefeature/shortcuts/ShortcutGrabSet.h>

#include <keyvarn/SidedModifierFlags.h>

#include <platform/EventTap.h>

#include <base/NotificationCenter.h>

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Accessibility;
class Scheduler;
class UserDefaults;
}  // namespace platform

namespace mirelunefeature {

// Watches the configured shortcuts system-wide and turns their presses and releases into actions
// on the voice road: starting and finishing voice requests, confirming or cancelling an
// automation, working the result panel, toggling the on-screen keyboard. Events come from an
// active key tap, which takes away the presses that have an action, and from two key-down
// monitors (other applications' key-downs that the tap let through, and this program's own
// windows'). One per process (shared()), ended before the dashboard; tests build their own. Main thread:
// the tap's answers, the queued actions and the delayed finishes all run there.
class GlobalShortcutManager final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* toggleShortcutChangedNotification = "SiriRemoteKeyboardToggleShortcutChanged";
    static constexpr const char* tapCreationFailedMessage = "Mirelune: Failed to create event tap for toggle hotkey.";
    static constexpr double finishDelaySeconds = 0.18;

    // The process's manager, over MireluneDashboardModel::shared(), made on first use.
    static GlobalShortcutManager& shared();
    // Ends the process's manager, if one was made, and its tap: before the dashboard ends.
    static void endShared();

    GlobalShortcutManager(std::unique_ptr<GlobalShortcutDashboard> dashboard, platform::EventTapFactory makeEventTap,
                          std::shared_ptr<platform::Accessibility> accessibility, platform::UserDefaults& defaults,
                          platform::Scheduler& scheduler, base::NotificationCenter& notificationCenter);
    ~GlobalShortcutManager() override;

    void startMonitoring();
    void stopMonitoring();
    void handleToggleShortcutChanged();

    // Classifies one tapped event; what the tap callback asks.
    std::optional<ShortcutEventAction> syncHandleEvent(std::uint32_t type, const platform::TapEvent& event);
    void perform(const ShortcutEventAction& action);
    void cancelPendingPromptFinish();
    void cancelPendingAutomationFinish();
    void cancelPendingRawOutputFinish();
    void schedulePromptFinish(const std::string& promptID);
    void scheduleAutomationFinish(keelbase::AIAutomationMethod method);
    void scheduleRawOutputFinish();
    // Return, keypad Enter, Escape, Down and Up while the result panel shows.
    void handleResultPanelKey(std::uint16_t keyCode);
    // One key-down of either monitor; true when it acted on it.
    bool handleKeyEvent(const platform::TapEvent& event);

    // The active keyboard capture, as the settings and the dashboard say now.
    std::optional<ActiveKeyboardVoiceCapture> activeKeyboardVoiceCapture() const;
    // The presses the tap may drop now.
    std::vector<platform::EventTap::DroppablePress> currentGrabSet() const;

    bool isMonitoring() const { return isMonitoring_; }
    bool hasEventTap() const { return eventTap_ != nullptr; }
    bool hasGlobalMonitor() const { return globalMonitor_.has_value(); }
    bool hasLocalMonitor() const { return localMonitor_.has_value(); }
    const std::optional<keyvarn::ShortcutKey>& toggleShortcut() const { return toggleShortcut_; }
    const std::optional<std::string>& pendingPromptFinishID() const { return pendingPromptFinishID_; }
    const std::optional<keelbase::AIAutomationMethod>& pendingAutomationFinishMethod() const { return pendingAutomationFinishMethod_; }
    bool hasPendingRawOutputFinish() const { return pendingRawOutputFinishTask_.has_value(); }
    GlobalShortcutDashboard& dashboard() const { return *dashboard_; }

private:
    void loadToggleShortcut();
    void setupEventTap();
    void tearDownEventTap();
    void cancelPendingFinishes();
    platform::EventTap::Verdict handleTapEvent(const platform::TapEvent& event);
    void queueOnMain(std::function<void(GlobalShortcutManager&)> work);
    void updateGrabSet();
    bool isPushToTalkEnabled() const;
    QCoro::Task<void> finishAfterDelay(DashboardTask task, std::function<void(GlobalShortcutManager&)> finish);

    // The matchers of one tapped event.
    std::optional<ShortcutEventAction> automationConfirmationKeyboardAction(std::uint32_t type, const platform::TapEvent& event) const;
    std::optional<ShortcutEventAction> pushToTalkFinishAction(std::uint32_t type, const platform::TapEvent& event);
    bool pushToTalkActiveCaptureMatchesKeyDown(std::uint32_t type, const platform::TapEvent& event) const;
    std::optional<ShortcutEventAction> heldChordRepeatAction(const platform::TapEvent& event);
    std::optional<ShortcutEventAction> finishActionForActivePromptShortcut(std::uint32_t type, const platform::TapEvent& event);
    std::optional<ShortcutEventAction> finishActionForActiveAIAutomationShortcut(std::uint32_t type, const platform::TapEvent& event);
    bool matchesToggleShortcut(std::uint32_t type, const platform::TapEvent& event);
    std::optional<ShortcutEventAction> finishActionForActiveRawOutputShortcut(std::uint32_t type, const platform::TapEvent& event) const;
    bool matchesRawOutputShortcut(std::uint32_t type, const platform::TapEvent& event) const;
    std::optional<std::string> matchingPromptShortcutID(std::uint32_t type, const platform::TapEvent& event);
    std::optional<keelbase::AIAutomationMethod> matchingAIAutomationShortcutMethod(std::uint32_t type, const platform::TapEvent& event);
    bool promptShortcutFullyMatches(const keyvarn::ShortcutKey& shortcut, std::uint32_t type, const platform::TapEvent& event) const;
    bool automationShortcutFullyMatches(const keyvarn::ShortcutKey& shortcut, std::uint32_t type, const platform::TapEvent& event) const;
    bool promptShortcutSingleComponentMatches(const keyvarn::ShortcutKey& shortcut, std::uint32_t type, const platform::TapEvent& event) const;
    bool modifierKeyEventIsPartOfShortcut(std::uint16_t keyCode, const keyvarn::ShortcutKey& shortcut, const platform::TapEvent& event) const;
    bool shortcutReleased(const keyvarn::ShortcutKey& shortcut, std::uint32_t type, const platform::TapEvent& event) const;
    static std::optional<keyvarn::SidedModifierFlags> sidedModifierFlag(std::uint16_t keyCode);
    bool exactModifiersMatch(const keyvarn::ShortcutKey& shortcut, const platform::TapEvent& event) const;
    bool namedSidesDown(const keyvarn::ShortcutKey& shortcut) const;
    bool hotkeyMatch(const keyvarn::ShortcutKey& shortcut, const platform::TapEvent& event) const;

    std::unique_ptr<GlobalShortcutDashboard> dashboard_;
    platform::EventTapFactory makeEventTap_;
    std::shared_ptr<platform::Accessibility> accessibility_;
    platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;
    base::NotificationCenter& notificationCenter_;

    // Both monitor tokens are numbers of their seams: the local one's LocalEventMonitor token;
    // the global one only says that the tap's passed key-downs are handed on.
    std::optional<std::uint64_t> globalMonitor_;
    std::optional<std::uint64_t> localMonitor_;
    bool isMonitoring_ = false;
    // The tap, with what serves it on the main thread.
    std::unique_ptr<platform::EventTap> eventTap_;
    bool isToggleShortcutKeyDown_ = false;
    std::optional<keyvarn::ShortcutKey> toggleShortcut_;
    std::set<std::string> promptModifierShortcutDownIDs_;
    std::set<keelbase::AIAutomationMethod> automationModifierShortcutDownMethods_;
    std::optional<DashboardTask> pendingPromptFinishTask_;
    std::optional<std::string> pendingPromptFinishID_;
    std::optional<DashboardTask> pendingAutomationFinishTask_;
    std::optional<keelbase::AIAutomationMethod> pendingAutomationFinishMethod_;
    std::optional<DashboardTask> pendingRawOutputFinishTask_;
    keyvarn::SidedModifierFlags currentSidedModifiers_;

    std::optional<base::NotificationCenter::Token> toggleObserver_;
    std::optional<std::vector<platform::EventTap::DroppablePress>> grabbed_;
};

}  // namespace mirelunefeature

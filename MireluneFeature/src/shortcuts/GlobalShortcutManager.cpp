/*
 * Watches the keyboard for global shortcuts and turns them into dashboard actions. An event tap
 * gets its verdict from syncHandleEvent at once, while the action itself is posted to the main
 * thread. A local monitor handles key-downs of this program, and key-downs the tap lets through
 * are handled when no window here has focus. The tap is also told which presses it may drop;
 * updateGrabSet renews that list whenever the dashboard or the toggle shortcut changes.
 * startMonitoring sets all this up, and stopMonitoring takes it down and cancels pending finishes.
 */
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>

#include "ShortcutShapes.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/JsonCoding.h>
#include <base/Log.h>
#include <platform/Accessibility.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/ui/LocalEventMonitor.h>

#include <QGuiApplication>
#include <QPointer>

#include <utility>

namespace mirelunefeature {

namespace {

using platform::EventTap;
using platform::TapEvent;

// The focus window is a matter of QGuiApplication, so with a plain core application, or none, the
// answer is false.
bool thisProgramHasFocusWindow() {
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return application && QGuiApplication::focusWindow() != nullptr;
}

GlobalShortcutManager* sharedShortcutManager = nullptr;

}  // namespace

GlobalShortcutManager& GlobalShortcutManager::shared() {
    // Built at first use from the shared dashboard and its environment, and kept until endShared.
    if (!sharedShortcutManager) {
        auto& dashboard = MireluneDashboardModel::shared();
        const DashboardEnvironment& environment = dashboard.environment();
        sharedShortcutManager = new GlobalShortcutManager(GlobalShortcutDashboard::forDashboard(dashboard), environment.makeEventTap,
                                                          environment.accessibility, *environment.defaults, *environment.scheduler,
                                                          base::NotificationCenter::defaultCenter());
    }
    return *sharedShortcutManager;
}

// The pointer is cleared along with the deletion, so a later shared() builds a new manager.
// Without a manager this does nothing.
void GlobalShortcutManager::endShared() { delete std::exchange(sharedShortcutManager, nullptr); }

GlobalShortcutManager::GlobalShortcutManager(std::unique_ptr<GlobalShortcutDashboard> dashboard, platform::EventTapFactory makeEventTap,
                                             std::shared_ptr<platform::Accessibility> accessibility, platform::UserDefaults& defaults,
                                             platform::Scheduler& scheduler, base::NotificationCenter& notificationCenter)
    : dashboard_(std::move(dashboard)), makeEventTap_(std::move(makeEventTap)), accessibility_(std::move(accessibility)),
      defaults_(defaults), scheduler_(scheduler), notificationCenter_(notificationCenter) {
    // Changes may arrive before monitoring starts; updateGrabSet ignores them while there is no
    // tap.
    dashboard_->observeChanges(this, [this] { updateGrabSet(); });
}

GlobalShortcutManager::~GlobalShortcutManager() {
    stopMonitoring();
    // A finish scheduled without monitoring still sleeps; it ends with the manager.
    cancelPendingFinishes();
}

void GlobalShortcutManager::startMonitoring() {
    // A second start would register the observer and the local monitor again and lose the handles
    // of the first ones.
    if (isMonitoring_) return;
    isMonitoring_ = true;
    // Loaded before the tap is set up, because setupEventTap already works out the grab set from
    // it.
    loadToggleShortcut();
    toggleObserver_ = notificationCenter_.addObserver(toggleShortcutChangedNotification,
                                                      [self = QPointer(this)](const base::Notification&) {
                                                          if (self) self->handleToggleShortcutChanged();
                                                      },
                                                      base::NotificationCenter::Delivery::mainThread);
    setupEventTap();
    // The monitor for other applications is the tap's key-downs that went on; there is nothing
    // to register for it beyond saying that they are handed on.
    globalMonitor_ = 1;
    localMonitor_ = platform::ui::LocalEventMonitor::add(EventTap::maskBit(TapEvent::keyDown), [self = QPointer(this)](const TapEvent& event) {
        return self && self->handleKeyEvent(event);
    });
}

void GlobalShortcutManager::stopMonitoring() {
    if (!isMonitoring_) return;
    isMonitoring_ = false;
    if (toggleObserver_) notificationCenter_.removeObserver(*toggleObserver_);
    toggleObserver_.reset();
    tearDownEventTap();
    cancelPendingFinishes();
    globalMonitor_.reset();
    if (localMonitor_) platform::ui::LocalEventMonitor::remove(*localMonitor_);
    localMonitor_.reset();
}

void GlobalShortcutManager::cancelPendingFinishes() {
    cancelPendingPromptFinish();
    cancelPendingAutomationFinish();
    cancelPendingRawOutputFinish();
}

void GlobalShortcutManager::handleToggleShortcutChanged() {
    loadToggleShortcut();
    // Without a tap, for instance because the process was not trusted at the start, a changed
    // toggle shortcut is another occasion to try.
    if (!eventTap_) setupEventTap();
    updateGrabSet();
}

void GlobalShortcutManager::loadToggleShortcut() {
    // Cleared first, so a removed or unreadable setting leaves no old shortcut in force.
    toggleShortcut_.reset();
    const auto data = mirelunestorage::StorageKeys.tappelinToggleShortcut.read(defaults_);
    if (!data) return;
    try {
        toggleShortcut_ = base::decode<keyvarn::ShortcutKey>(base::parseJson(std::string(data->begin(), data->end())));
    } catch (const std::exception&) {
        // Unreadable data is no toggle shortcut; the other shortcuts work on.
    }
}

void GlobalShortcutManager::setupEventTap() {
    // An existing tap is kept, and none is made until the process is trusted for accessibility.
    if (eventTap_ || !accessibility_ || !accessibility_->isProcessTrusted()) return;
    // The tap must be active for its drop verdict to count; a listening tap could only watch the
    // keys.
    const EventTap::Request request{EventTap::Location::hid, EventTap::Placement::headInsert, EventTap::Mode::active, EventTap::keyTapMask};
    auto tap = makeEventTap_ ? makeEventTap_(request, [self = QPointer(this)](const TapEvent& event) {
        return self ? self->handleTapEvent(event) : EventTap::Verdict::pass;
    })
                             : nullptr;
    if (!tap) {
        base::logLine(tapCreationFailedMessage);
        return;
    }
    eventTap_ = std::move(tap);
    eventTap_->enable(true);
    // A new tap knows no droppable presses yet, so it is given the current ones right away.
    updateGrabSet();
}

void GlobalShortcutManager::tearDownEventTap() {
    if (!eventTap_) return;
    eventTap_->enable(false);
    eventTap_.reset();
    // Forgetting the last set makes updateGrabSet send it to the next tap even if nothing has
    // changed since.
    grabbed_.reset();
}

EventTap::Verdict GlobalShortcutManager::handleTapEvent(const TapEvent& event) {
    // The system sends these events when it has switched the tap off. It is switched on again
    // here, as no shortcut would arrive otherwise.
    if (event.type == TapEvent::tapDisabledByTimeout || event.type == TapEvent::tapDisabledByUserInput) {
        if (eventTap_) eventTap_->enable(true);
        return EventTap::Verdict::pass;
    }
    // Decides now whether a shortcut claims the event, since the verdict must be returned from
    // this call; the work it asks for is queued below.
    const auto action = syncHandleEvent(event.type, event);
    if (!action) {
        // With a window of this program in focus the local monitor handles the key-down, so
        // queueing it here as well would handle it twice.
        if (event.type == TapEvent::keyDown && globalMonitor_ && !thisProgramHasFocusWindow())
            queueOnMain([event](GlobalShortcutManager& manager) { manager.handleKeyEvent(event); });
        return EventTap::Verdict::pass;
    }
    // The result panel's keys act after the callback like every other action: confirming a
    // result delivers text into another application, which must not happen while every key of
    // the desktop waits for this answer.
    if (event.type == TapEvent::keyDown && action->kind == ShortcutEventAction::Kind::handled &&
        dashboard_->overlayModel().transcriptionResultPresentation() && shortcuts::isResultPanelKey(event.keyCode)) {
        queueOnMain([keyCode = event.keyCode](GlobalShortcutManager& manager) { manager.handleResultPanelKey(keyCode); });
    } else {
        queueOnMain([action = *action](GlobalShortcutManager& manager) { manager.perform(action); });
    }
    return EventTap::Verdict::drop;
}

void GlobalShortcutManager::queueOnMain(std::function<void(GlobalShortcutManager&)> work) {
    // The manager may be gone when the posted work runs; the guarded pointer then turns it into
    // nothing.
    platform::postToMainThread([self = QPointer(this), work = std::move(work)] {
        if (self) work(*self);
    });
}

std::vector<EventTap::DroppablePress> GlobalShortcutManager::currentGrabSet() const {
    // Besides the settings and the toggle shortcut, the set depends on the active keyboard
    // capture, a shown result and an automation awaiting confirmation. The last needs both the
    // stage and a pending proposal.
    const ShortcutGrabState state{
        activeKeyboardVoiceCapture(), dashboard_->overlayModel().transcriptionResultPresentation().has_value(),
        dashboard_->stage().is<keelbase::VoiceCaptureStage::AwaitingAutomationConfirmation>() && dashboard_->hasPendingAIAutomationProposal()};
    return grabSet(dashboard_->sonatraSettings(), toggleShortcut_, state);
}

void GlobalShortcutManager::updateGrabSet() {
    if (!eventTap_) return;
    auto presses = currentGrabSet();
    // An unchanged set is not sent again. After a new tap grabbed_ is empty, which differs even
    // from a set without presses, so the first one is sent in any case.
    if (grabbed_ == presses) return;
    // Copied before the list is moved into the tap on the next line.
    grabbed_ = presses;
    eventTap_->setDroppablePresses(std::move(presses));
}

}  // namespace mirelunefeature

/*
 * Records a shortcut by listening to several input sources and turning them into ShortcutKey
 * reports. setRecording starts and stops an event tap, a hardware key monitor and a local event
 * monitor, which handles events itself only when there is no tap. Keys and mouse buttons are
 * reported on the next scheduler turn; modifiers held alone are reported after a delay or once all
 * are released. These paths share the current modifier state, and recording goes on after a report
 * until the owner turns it off.
 */
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <keyvarn/HotkeyCaptureCoordinator.h>
#include <keyvarn/KeyvarnStyle.h>
#include <keyvarn/ModifierFlags.h>

#include <platform/ui/LocalEventMonitor.h>

#include <bit>

namespace keyvarn {

namespace {

using platform::TapEvent;

constexpr std::uint16_t escapeKeyCode = 53;
constexpr std::uint16_t spaceKeyCode = 49;

// Caps Lock and code 63 pass the wider test below but not this one, so in flagsChanged they leave
// the recorded sides as they were.
bool isSidedModifierKey(std::uint16_t keyCode) { return keyCode >= 54 && keyCode <= 62 && keyCode != ModifierKeyCodes::capsLock; }
bool isModifierKeyCode(std::uint16_t keyCode) { return keyCode >= 54 && keyCode <= 63; }

// Runs `work` on the engine if it still exists.
template <class F>
auto onEngine(const std::shared_ptr<KeyCaptureEngine*>& self, F work) {
    // Holds only a weak pointer, so a queued call does not keep self_ alive: once the destructor
    // has reset it, lock() fails and the work is skipped. Further arguments are passed on after
    // the engine, such as the pressed flag of the hardware monitor.
    return [weak = std::weak_ptr<KeyCaptureEngine*>(self), work](auto&&... arguments) {
        if (auto engine = weak.lock()) work(**engine, std::forward<decltype(arguments)>(arguments)...);
    };
}

}  // namespace

KeyCaptureEngine::Sources KeyCaptureEngine::Sources::system() {
    return {platform::systemEventTapFactory(), platform::systemHardwareKeyMonitorFactory(), platform::makeX11Accessibility(),
            &platform::UserDefaults::standard()};
}

KeyCaptureEngine::KeyCaptureEngine(Sources sources)
    : captureInProgressUserDefaultsKey(KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey),
      sources_(std::move(sources)), self_(std::make_shared<KeyCaptureEngine*>(this)) {}

KeyCaptureEngine::~KeyCaptureEngine() {
    // Goes first, so that callbacks still queued, or fired during the teardown below, find no
    // engine.
    self_.reset();
    cancelPendingModifierCaptureTask();
    // Balances beginRecording from start. After a normal stop isRecording_ is already false, so
    // the coordinator does not hear of the end twice.
    if (isRecording_) HotkeyCaptureCoordinator::shared().endRecording();
    removeLocalEventMonitor();
    if (eventTap_) eventTap_->enable(false);
    eventTap_.reset();
    if (hidMonitor_) hidMonitor_->stop();
    hidMonitor_.reset();
    if (sources_.defaults) sources_.defaults->setBool(captureInProgressUserDefaultsKey, false);
}

void KeyCaptureEngine::setRecording(bool recording) {
    // Ignoring a repeated state keeps the coordinator's begin and end calls paired.
    if (recording == isRecording_) return;
    // Set before the sources start, because their handlers drop events while it is false.
    isRecording_ = recording;
    if (recording)
        start();
    else
        stop();
}

void KeyCaptureEngine::start() {
    HotkeyCaptureCoordinator::shared().beginRecording();
    // Clears away whatever an earlier recording left, so that its modifiers and pending timer
    // cannot leak into this one.
    stopLocalEventMonitor();
    clearCaptureState();
    startHIDMonitor();
    startEventTap();
    installLocalEventMonitor();
}

void KeyCaptureEngine::stop() {
    stopLocalEventMonitor();
    HotkeyCaptureCoordinator::shared().endRecording();
}

// Takes down all three sources, not just the local monitor, and also drops the pending modifier
// timer and the message.
void KeyCaptureEngine::stopLocalEventMonitor() {
    cancelPendingModifierCaptureTask();
    clearCaptureState();
    stopHIDMonitor();
    stopEventTap();
    setMessage(std::nullopt);
    removeLocalEventMonitor();
}

void KeyCaptureEngine::clearCaptureState() {
    // Once a key or button is captured, this flag blocks modifier-only reports for the rest of the
    // recording. Otherwise the modifiers still held after a chord could replace it with a report
    // of their own.
    hasCapturedChordDuringCurrentRecording_ = false;
    // Size of the last modifier-only chord reported. Smaller ones are held back, so letting go of
    // a chord key by key does not replace it with its remainder.
    lastModifierOnlyCaptureCount_ = 0;
    currentSidedModifiers_ = {};
    currentModifierFlags_ = 0;
    pendingModifierCapture_.reset();
}

void KeyCaptureEngine::cancelPendingModifierCaptureTask() {
    if (pendingModifierCaptureTask_) pendingModifierCaptureTask_->cancel();
    pendingModifierCaptureTask_.reset();
}

// The owner may take the engine down from inside a callback, so each runs from a copy.
void KeyCaptureEngine::setMessage(const std::optional<std::string>& message) {
    if (auto callback = onRecorderMessageChange) callback(message);
}

void KeyCaptureEngine::report(const ShortcutKey& shortcut) {
    if (auto callback = onHotkeyCaptured) callback(shortcut);
}

void KeyCaptureEngine::cancel() {
    cancelPendingModifierCaptureTask();
    // The callback comes last, as the engine may be gone when it returns.
    if (auto callback = onCancel) callback();
}

void KeyCaptureEngine::keyDown(const TapEvent& event) {
    if (!isRecording_) return;
    if (event.keyCode == escapeKeyCode) return cancel();
    captureKeyDown(event.keyCode, event.flags & ModifierFlags::hotkeyRelevant, currentSidedModifiers_);
}

// The result tells the caller whether the key was taken: during a recording each one is, Escape
// included.
bool KeyCaptureEngine::performKeyEquivalent(const TapEvent& event) {
    if (!isRecording_) return false;
    keyDown(event);
    return true;
}

void KeyCaptureEngine::flagsChanged(const TapEvent& event) {
    if (!isRecording_) return;
    const std::uint64_t flags = applyingFunctionKeyRule(event.keyCode, event.flags);
    // The state is stored before the callback and the scheduling, which both work from the new
    // flags.
    currentModifierFlags_ = flags;
    // The sides come from a snapshot of the keyboard here, whereas handleTapEvent reads them from
    // the event's own flags.
    if (isSidedModifierKey(event.keyCode)) currentSidedModifiers_ = SidedModifierFlags::snapshotFromCurrentKeyState(flags);
    if (auto callback = onFlagsChanged) callback(flags);
    scheduleModifierOnlyCaptureIfNeeded(event.keyCode, flags);
}

// Decides whether the function bit is on, going by the last known state because an event may lack
// it. For the function key itself, a missing bit means release if the key was held and press if it
// was not. For other keys, a held function bit is carried over, so pressing Shift with function
// down yields both.
std::uint64_t KeyCaptureEngine::applyingFunctionKeyRule(std::uint16_t keyCode, std::uint64_t eventFlags) const {
    const std::uint64_t relevant = eventFlags & ModifierFlags::hotkeyRelevant;
    const bool held = (currentModifierFlags_ & ModifierFlags::function) != 0;
    if (keyCode == ModifierKeyCodes::function) {
        if (held && (eventFlags & ModifierFlags::function) == 0) return relevant;
        return relevant | ModifierFlags::function;
    }
    return held ? (relevant | ModifierFlags::function) : relevant;
}

void KeyCaptureEngine::captureKeyDown(std::uint16_t keyCode, std::uint64_t modifiers, SidedModifierFlags sidedModifiers) {
    // The tap and the hardware monitor call this directly, past the Escape test in keyDown, so it
    // is made here too.
    if (keyCode == escapeKeyCode) return cancel();
    // The function bit also comes from the stored state, since the modifiers passed in may not
    // carry it.
    const std::uint64_t mods = (currentModifierFlags_ & ModifierFlags::function) | (modifiers & ModifierFlags::hotkeyRelevant);
    // A full chord supersedes modifiers waiting on their own; with the timer left running, the
    // pending entry would outlive the capture.
    cancelPendingModifierCaptureTask();
    pendingModifierCapture_.reset();
    hasCapturedChordDuringCurrentRecording_ = true;
    lastModifierOnlyCaptureCount_ = 0;
    const ShortcutKey shortcut(ShortcutKey::Input::keyboard(keyCode), mods, sidedModifiers.filtered(mods));
    // Reporting on the next turn lets the event callback return first, since the owner may take
    // the engine down in answer.
    platform::Scheduler::shared().after(platform::Duration{0}, onEngine(self_, [shortcut](KeyCaptureEngine& engine) { engine.report(shortcut); }));
}

void KeyCaptureEngine::captureMouseButtonDown(std::int64_t buttonNumber, std::uint64_t modifiers, SidedModifierFlags sidedModifiers) {
    // Buttons 0 and 1 are ignored, so button 2 is the lowest that can be recorded.
    if (buttonNumber < 2) return;
    const std::uint64_t mods = (currentModifierFlags_ & ModifierFlags::function) | (modifiers & ModifierFlags::hotkeyRelevant);
    cancelPendingModifierCaptureTask();
    pendingModifierCapture_.reset();
    hasCapturedChordDuringCurrentRecording_ = true;
    lastModifierOnlyCaptureCount_ = 0;
    const ShortcutKey shortcut(ShortcutKey::Input::mouseButton(buttonNumber), mods, sidedModifiers.filtered(mods));
    platform::Scheduler::shared().after(platform::Duration{0}, onEngine(self_, [shortcut](KeyCaptureEngine& engine) { engine.report(shortcut); }));
}

void KeyCaptureEngine::scheduleModifierOnlyCaptureIfNeeded(std::uint16_t keyCode, std::uint64_t modifiers) {
    // All modifiers are up, so a pending chord is settled now rather than when its timer fires.
    if (modifiers == 0) {
        finalizePendingModifierCaptureIfNeeded();
        return;
    }
    if (!isModifierKeyCode(keyCode)) return;
    const std::uint64_t relevant = modifiers & ModifierFlags::hotkeyRelevant;
    const SidedModifierFlags sided = currentSidedModifiers_.filtered(relevant);
    const int count = modifierCount(relevant);
    // A larger chord keeps waiting with its own timer.
    if (pendingModifierCapture_ && pendingModifierCapture_->count > count) return;
    // An equal or larger chord replaces the pending one and restarts the delay. Pressing Control
    // and then Shift moves the count from 1 to 2, and the timer runs afresh for the pair.
    pendingModifierCapture_ = PendingModifierCapture{relevant, sided, count};
    cancelPendingModifierCaptureTask();
    pendingModifierCaptureTask_ = platform::Scheduler::shared().after(
        modifierOnlyDelay, onEngine(self_, [count, relevant, sided](KeyCaptureEngine& engine) {
            engine.pendingModifierCaptureTask_.reset();
            if (!engine.isRecording_) return;
            // If a pair was reported and one of its keys is then released, a new timer starts with
            // count 1; as 1 >= 2 is false, it reports nothing.
            const bool reports = !engine.hasCapturedChordDuringCurrentRecording_ && count >= engine.lastModifierOnlyCaptureCount_;
            // Cleared before the report, so that the later release of the modifiers does not
            // report the same chord again.
            engine.pendingModifierCapture_.reset();
            if (!reports) return;
            engine.lastModifierOnlyCaptureCount_ = count;
            // Comes last because the owner may destroy the engine in the callback.
            engine.report(ShortcutKey(ShortcutKey::modifierOnlyKeyCode, relevant, sided));
        }));
}

void KeyCaptureEngine::finalizePendingModifierCaptureIfNeeded() {
    cancelPendingModifierCaptureTask();
    if (!pendingModifierCapture_) return;
    // Copied out, as the member is reset before the report and the owner may destroy the engine
    // during it.
    const PendingModifierCapture pending = *pendingModifierCapture_;
    pendingModifierCapture_.reset();
    if (hasCapturedChordDuringCurrentRecording_ || pending.count < lastModifierOnlyCaptureCount_) return;
    lastModifierOnlyCaptureCount_ = pending.count;
    report(ShortcutKey(ShortcutKey::modifierOnlyKeyCode, pending.modifiers, pending.sidedModifiers));
}

// Counts set bits: flags for Control and Shift give 2, and bits outside hotkeyRelevant do not
// count.
int KeyCaptureEngine::modifierCount(std::uint64_t flags) {
    return std::popcount(flags & ModifierFlags::hotkeyRelevant);
}

void KeyCaptureEngine::startEventTap() {
    stopEventTap();
    // Without this trust eventTap_ stays null, which hands key events over to the local monitor.
    // The recording itself goes on, and the owner gets a message to show.
    if (!sources_.accessibility || !sources_.accessibility->isProcessTrusted()) {
        setMessage(accessibilityMessage);
        return;
    }
    eventTap_ = createEventTap(eventTapMask);
    if (!eventTap_) {
        setMessage(systemReservedMessage);
        return;
    }
    eventTap_->enable(true);
    setMessage(std::nullopt);
}

void KeyCaptureEngine::stopEventTap() {
    if (eventTap_) eventTap_->enable(false);
    eventTap_.reset();
}

std::unique_ptr<platform::EventTap> KeyCaptureEngine::createEventTap(std::uint64_t eventMask) {
    if (!sources_.eventTaps) return nullptr;
    // The tap only observes: it is opened as listen-only, and each event is passed on whether or
    // not it was recorded.
    auto callback = [weak = std::weak_ptr<KeyCaptureEngine*>(self_)](const TapEvent& event) {
        if (auto engine = weak.lock()) (*engine)->handleTapEvent(event);
        return platform::EventTap::Verdict::pass;
    };
    using Tap = platform::EventTap;
    // Tries the hid location first and falls back to the session one; the first tap that can be
    // created is used.
    for (auto location : {Tap::Location::hid, Tap::Location::session}) {
        if (auto tap = sources_.eventTaps({location, Tap::Placement::tailAppend, Tap::Mode::listenOnly, eventMask}, callback)) return tap;
    }
    return nullptr;
}

void KeyCaptureEngine::handleTapEvent(const TapEvent& event) {
    if (!isRecording_) return;
    const std::uint64_t flags = event.flags & ModifierFlags::hotkeyRelevant;
    // Function may be known only from the hardware monitor, so its stored bit is added to the
    // flags of key and mouse events.
    const std::uint64_t heldFunction = currentModifierFlags_ & ModifierFlags::function;
    switch (event.type) {
    case TapEvent::otherMouseDown:
        captureMouseButtonDown(event.buttonNumber, heldFunction | flags, currentSidedModifiers_);
        break;
    case TapEvent::flagsChanged: {
        const std::uint64_t newFlags = applyingFunctionKeyRule(event.keyCode, event.flags);
        currentModifierFlags_ = newFlags;
        currentSidedModifiers_ = SidedModifierFlags::from(event.flags).filtered(newFlags);
        if (auto callback = onFlagsChanged) callback(newFlags);
        scheduleModifierOnlyCaptureIfNeeded(event.keyCode, newFlags);
        break;
    }
    case TapEvent::keyDown:
        captureKeyDown(event.keyCode, heldFunction | flags, currentSidedModifiers_);
        break;
    default:
        break;
    }
}

void KeyCaptureEngine::startHIDMonitor() {
    stopHIDMonitor();
    hidMonitor_ = std::make_unique<HotkeyRecorderHIDMonitor>(sources_.hardwareKeys);
    // The callbacks are set before start, so that no value arrives while they are still empty.
    hidMonitor_->onFunctionKeyChange = onEngine(self_, [](KeyCaptureEngine& engine, bool pressed) {
        if (!engine.isRecording_) return;
        if (pressed) {
            engine.currentModifierFlags_ |= ModifierFlags::function;
            // Calls the scheduler as if a function key event had come in, so function held alone
            // can be recorded too.
            engine.scheduleModifierOnlyCaptureIfNeeded(ModifierKeyCodes::function, engine.currentModifierFlags_);
            return;
        }
        engine.currentModifierFlags_ &= ~ModifierFlags::function;
        // With other modifiers still down nothing is settled yet; a pending chord then waits for
        // its timer or for the last release.
        if (engine.currentModifierFlags_ == 0) engine.finalizePendingModifierCaptureIfNeeded();
    });
    hidMonitor_->onSpaceKeyChange = onEngine(self_, [](KeyCaptureEngine& engine, bool pressed) {
        // Space is taken from the hardware only while function is held; otherwise it has to arrive
        // as an ordinary key event.
        if (!engine.isRecording_ || !pressed || (engine.currentModifierFlags_ & ModifierFlags::function) == 0) return;
        engine.captureKeyDown(spaceKeyCode, engine.currentModifierFlags_, engine.currentSidedModifiers_);
    });
    hidMonitor_->start();
}

void KeyCaptureEngine::stopHIDMonitor() {
    if (hidMonitor_) hidMonitor_->stop();
    hidMonitor_.reset();
}

void KeyCaptureEngine::installLocalEventMonitor() {
    const std::uint64_t mask = platform::EventTap::maskBit(TapEvent::keyDown) | platform::EventTap::maskBit(TapEvent::flagsChanged);
    localEventMonitor_ = platform::ui::LocalEventMonitor::add(mask, [weak = std::weak_ptr<KeyCaptureEngine*>(self_)](const TapEvent& event) {
        auto engine = weak.lock();
        if (!engine || !(*engine)->isRecording_) return false;
        // The tap already sees every key of the session.
        if ((*engine)->eventTap_) return true;
        // Reached only without a tap, which keeps a key from being handled twice. The mask admits
        // just two event types, so the else branch means changed flags.
        if (event.type == TapEvent::keyDown)
            (*engine)->keyDown(event);
        else
            (*engine)->flagsChanged(event);
        return true;
    });
}

void KeyCaptureEngine::removeLocalEventMonitor() {
    if (localEventMonitor_) platform::ui::LocalEventMonitor::remove(*localEventMonitor_);
    localEventMonitor_.reset();
}

}  // namespace keyvarn

#include "dashboard/delivery/TextInputInjectionInternal.h"

#include <platform/Scheduler.h>
#include <platform/SyntheticInput.h>
#include <platform/TerminalPaste.h>

#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <base/Error.h>
#include <base/Text.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace mirelunefeature::TextInputInjection {

using platform::AccessibilityElement;

namespace {

constexpr std::uint16_t pasteKeyCode = 9;    // V
constexpr std::uint16_t copyKeyCode = 8;     // C
constexpr std::uint16_t insertKeyCode = 114;  // the help key, where Insert is
constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr platform::Duration restoreDelay{0.8};
// A paste whose text nobody has read by then is given up on: the user's contents come back.
constexpr platform::Duration latestRestore{5.0};
constexpr double activationWait = 0.04;
// A Wayland compositor hands our X11 clipboard to its own programs only once it has asked this
// program which formats the clipboard holds, which the event loop answers, and has made its
// offer from the answer; a paste sooner reads nothing. The question alone is no sign of the
// offer: on a loaded machine the keystroke can reach the compositor before it has read our
// answer. A compositor that keeps the clipboard for when its owner ends asks for the text right
// after making the offer, so the paste waits for that request, this long at most (measured under
// GNOME Shell: 1 to 3 ms mostly, but one paste in eight waits 175 to 190 ms, when a paste sooner
// left a terminal with nothing). On X11 the program that pastes asks this one itself, after the
// keystroke.
constexpr platform::Duration clipboardBridgeWait{0.5};
// On X11 a program that keeps track of what the clipboard holds (GNOME Terminal) asks the new
// owner for its formats as soon as it sees the change, and takes a paste only once it has the
// answer; a chord sent sooner does nothing. Programs that do not keep track never ask, so the
// chord goes at the first such ask, this long after the write at the latest, and without the
// wait into an application seen not to ask at an earlier paste.
constexpr platform::Duration clipboardFormatsWait{0.25};
constexpr double focusTimeout = 0.05;
constexpr platform::Duration copyWait{0.035};
constexpr int copyWaitCount = 8;

std::optional<platform::RunningApplication> frontmostApplication(Desktop& desktop) {
    return desktop.workspace.frontmostApplication();
}

// What is known of the application that has the keyboard: whether anything told who it is, and
// how it pastes when it is a terminal.
struct FocusedApplication {
    bool known = false;
    std::optional<platform::TerminalPaste> terminal;
};

// The focused application, `frontmost` when one is known. A native Wayland window is no X window,
// so without one in front only the accessibility bus (and what the shell shows there) tells who
// has the keyboard.
FocusedApplication focusedApplication(Desktop& desktop, const std::optional<platform::RunningApplication>& frontmost) {
    if (frontmost) return {true, desktop.workspace.terminalPaste(*frontmost)};
    const auto focused = desktop.accessibility.focusedAccessible();
    if (!focused) {
        OverlayDebugLog([] { return std::string("focusedApplication: no application in front is known; taken for no terminal"); });
        return {};
    }
    if (!focused->isTerminal) return {true, std::nullopt};
    return {true, platform::knownWaylandTerminalPaste(focused->applicationName).value_or(platform::TerminalPaste::controlShiftV)};
}

struct PasteChord {
    std::uint16_t keyCode;
    std::uint64_t flags;
    std::optional<std::string> text;  // the key that types it, on any layout
};

PasteChord pasteChord(std::optional<platform::TerminalPaste> terminal) {
    if (!terminal) return {pasteKeyCode, controlFlag, "v"};
    switch (*terminal) {
    case platform::TerminalPaste::controlShiftV: return {pasteKeyCode, controlFlag | shiftFlag, "v"};
    case platform::TerminalPaste::shiftInsertFromPrimary: return {insertKeyCode, shiftFlag, std::nullopt};
    }
    return {pasteKeyCode, controlFlag, "v"};
}

}  // namespace

// The clipboard restore a paste leaves behind. It puts the snapshot back only when nothing has
// changed the clipboard since the paste's own write, so a copy the user makes meanwhile stays; the
// same for the primary selection when the paste went through it too.
struct Desktop::PendingRestore {
    PasteboardSnapshot snapshot;
    std::int64_t countAfterWrite = 0;
    std::optional<PasteboardSnapshot> primarySnapshot;
    std::int64_t primaryCountAfterWrite = 0;
    bool fetched = false;
    base::CancellationToken dropped;
    base::CancellationToken fetchedOrDropped;

    void drop() {
        dropped.cancel();
        fetchedOrDropped.cancel();
    }
};

Desktop::Desktop(platform::Accessibility& accessibility, platform::Pasteboard& pasteboard, platform::Workspace& workspace,
                 platform::SyntheticInput& input, platform::Scheduler& scheduler)
    : accessibility(accessibility), pasteboard(pasteboard), workspace(workspace), input(input), scheduler(scheduler) {
    if (auto* application = QCoreApplication::instance())
        aboutToQuit_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] { finishPendingRestore(*this); });
}

namespace {

void setFetchedHandlers(Desktop& desktop, const std::function<void()>& handler) {
    desktop.pasteboard.setTextFetchedHandler(handler);
    if (desktop.primarySelection) desktop.primarySelection->setTextFetchedHandler(handler);
}

}  // namespace

Desktop::~Desktop() {
    QObject::disconnect(aboutToQuit_);
    if (pendingRestore) {
        pendingRestore->drop();
        setFetchedHandlers(*this, {});
        pasteboard.setFormatsRequestedHandler({});
    }
}

namespace {

void dropPendingRestore(Desktop& desktop) {
    if (!desktop.pendingRestore) return;
    desktop.pendingRestore->drop();
    desktop.pendingRestore.reset();
    setFetchedHandlers(desktop, {});
}

void finishRestore(Desktop& desktop, const std::shared_ptr<Desktop::PendingRestore>& pending) {
    if (desktop.pendingRestore != pending) return;
    desktop.pendingRestore.reset();
    setFetchedHandlers(desktop, {});
    if (desktop.pasteboard.changeCount() == pending->countAfterWrite) pending->snapshot.restore(desktop.pasteboard);
    platform::Pasteboard* primary = desktop.primarySelection;
    if (pending->primarySnapshot && primary && primary->changeCount() == pending->primaryCountAfterWrite)
        pending->primarySnapshot->restore(*primary);
}

// 0.8 s after the paste, or once the pasted text has been read when nobody had by then, at the
// latest 5 s after the paste: a target that reads the clipboard late still gets the text.
QCoro::Task<void> restoreAfterPaste(Desktop& desktop, std::shared_ptr<Desktop::PendingRestore> pending) {
    try {
        auto pause = desktop.scheduler.sleep(restoreDelay, pending->dropped);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        co_return;
    }
    if (!pending->fetched) {
        try {
            auto pause = desktop.scheduler.sleep(latestRestore - restoreDelay, pending->fetchedOrDropped);
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
        }
        if (pending->dropped.isCancelled()) co_return;
    }
    finishRestore(desktop, pending);
}

void startRestore(Desktop& desktop, std::shared_ptr<Desktop::PendingRestore> pending) {
    desktop.pendingRestore = pending;
    setFetchedHandlers(desktop, [weak = std::weak_ptr(pending)] {
        if (auto restore = weak.lock()) {
            restore->fetched = true;
            restore->fetchedOrDropped.cancel();
        }
    });
    restoreAfterPaste(desktop, std::move(pending));
}

// What a paste puts back: a paste within the last one's restore time takes over what that
// restore would put back, so back-to-back pastes still end with the user's contents.
PasteboardSnapshot snapshotBeforePaste(platform::Pasteboard& pasteboard, const std::optional<PasteboardSnapshot>& pendingSnapshot,
                                       std::int64_t pendingCount) {
    if (pendingSnapshot && pasteboard.changeCount() == pendingCount) return *pendingSnapshot;
    return PasteboardSnapshot::capture(pasteboard);
}

}  // namespace

void finishPendingRestore(Desktop& desktop) {
    const auto pending = desktop.pendingRestore;
    if (!pending) return;
    finishRestore(desktop, pending);
    pending->drop();
}

PasteboardSnapshot PasteboardSnapshot::capture(platform::Pasteboard& pasteboard) {
    PasteboardSnapshot snapshot;
    for (auto& item : pasteboard.items()) {
        std::erase_if(item, [](const platform::PasteboardEntry& entry) { return entry.data.empty(); });
        snapshot.items.push_back(std::move(item));
    }
    return snapshot;
}

void PasteboardSnapshot::restore(platform::Pasteboard& to) const {
    to.clearContents();
    if (items.empty()) return;
    to.writeItems(items);
}

std::optional<TargetApplication> targetApplication(Desktop& desktop, const platform::RunningApplication& application) {
    if (desktop.workspace.isTerminated(application)) return std::nullopt;
    return TargetApplication{static_cast<std::int32_t>(application.processIdentifier), application.bundleIdentifier};
}

bool isOwnApplication(Desktop& desktop, const platform::RunningApplication& application) {
    if (application.processIdentifier == desktop.workspace.ownProcessIdentifier()) return true;
    const auto ownID = desktop.workspace.ownBundleIdentifier();
    if (!ownID) return false;
    return application.bundleIdentifier == ownID;
}

bool isOwnApplicationFrontmost(Desktop& desktop) {
    const auto frontmost = frontmostApplication(desktop);
    return frontmost && isOwnApplication(desktop, *frontmost);
}

std::optional<TargetApplication> frontmostTargetApplication(Desktop& desktop) {
    const auto frontmost = frontmostApplication(desktop);
    if (!frontmost || isOwnApplication(desktop, *frontmost)) return std::nullopt;
    return targetApplication(desktop, *frontmost);
}

bool pasteText(Desktop& desktop, const std::string& text, const std::optional<TargetApplication>& target) {
    if (text.empty()) return false;
    if (!desktop.accessibility.isProcessTrusted()) {
        copyToPasteboard(desktop, text);
        return false;
    }
    if (restoreTargetApplicationIfNeeded(desktop, target)) waitBriefly(activationWait);
    const auto frontmost = frontmostApplication(desktop);
    if (frontmost && isOwnApplication(desktop, *frontmost)) {
        copyToPasteboard(desktop, text);
        return false;
    }
    return pasteTextReplacingSelection(desktop, text, false);
}

namespace {

// Serves the event loop until another program has asked for the formats of what `pasted` holds,
// unless `front` was seen not to ask at an earlier paste; what an unknown `front` did is kept.
void waitForFormatsRequest(Desktop& desktop, platform::Scheduler& clock, platform::Pasteboard& pasted,
                           const std::optional<TargetApplication>& front) {
    auto& asks = desktop.asksForClipboardFormats;
    const auto known = front ? asks.find(*front) : asks.end();
    if (known != asks.end() && !known->second) return;
    const bool asked = waitForRequest(clock, pasted, &platform::Pasteboard::setFormatsRequestedHandler, clipboardFormatsWait);
    if (front && known == asks.end()) asks[*front] = asked;
}

// Serves the event loop until another program has asked for the pasted text, at the latest until
// the clipboard would be put back; whether it asked. A paste nobody took while `front` asked for
// the formats meanwhile went before `front` knew of the text: `front` is known to ask from then on.
bool waitForPastedTextRequest(Desktop& desktop, platform::Scheduler& clock, platform::Pasteboard& pasted,
                              const std::optional<TargetApplication>& front) {
    bool formatsAsked = false;
    pasted.setFormatsRequestedHandler([&] { formatsAsked = true; });
    const bool taken = waitForRequest(clock, pasted, &platform::Pasteboard::setContentsRequestedHandler, restoreDelay);
    pasted.setFormatsRequestedHandler({});
    if (!taken && formatsAsked && front) desktop.asksForClipboardFormats[*front] = true;
    return taken;
}

}  // namespace

void prepareToPasteInto(Desktop& desktop, const TargetApplication& target) {
    platform::Pasteboard& pasteboard = desktop.pasteboard;
    if (platform::isWaylandSession() || !pasteboard.seesRequests() || !desktop.accessibility.isProcessTrusted()) return;
    if (desktop.pendingRestore || desktop.asksForClipboardFormats.contains(target)) return;
    auto taken = std::make_shared<Desktop::PendingRestore>();
    taken->snapshot = PasteboardSnapshot::capture(pasteboard);
    taken->snapshot.restore(pasteboard);  // an empty clipboard is taken empty
    taken->countAfterWrite = pasteboard.changeCount();
    desktop.pendingRestore = taken;
    // A paste that comes sooner takes the clipboard over, with the handler, and finds out itself.
    const auto current = [&desktop, weak = std::weak_ptr(taken)] {
        const auto still = weak.lock();
        return still && desktop.pendingRestore == still;
    };
    pasteboard.setFormatsRequestedHandler([&desktop, target, current] {
        if (current()) desktop.asksForClipboardFormats[target] = true;
    });
    desktop.scheduler.after(clipboardFormatsWait, [&desktop, target, current] {
        if (!current()) return;
        desktop.pasteboard.setFormatsRequestedHandler({});
        desktop.asksForClipboardFormats.try_emplace(target, false);
    });
}

bool pasteTextReplacingSelection(Desktop& desktop, const std::string& text, bool keepInClipboard) {
    platform::Pasteboard& pasteboard = desktop.pasteboard;
    const auto frontmost = frontmostApplication(desktop);
    const FocusedApplication focused = focusedApplication(desktop, frontmost);
    auto terminal = focused.terminal;
    platform::Pasteboard* primary = nullptr;
    if (terminal == platform::TerminalPaste::shiftInsertFromPrimary) {
        primary = desktop.primarySelection;
        if (!primary) terminal = platform::TerminalPaste::controlShiftV;
    }
    auto restore = std::make_shared<Desktop::PendingRestore>();
    const auto& pending = desktop.pendingRestore;
    restore->snapshot = snapshotBeforePaste(pasteboard, pending ? std::optional(pending->snapshot) : std::nullopt,
                                            pending ? pending->countAfterWrite : 0);
    if (primary)
        restore->primarySnapshot = snapshotBeforePaste(*primary, pending ? pending->primarySnapshot : std::nullopt,
                                                       pending ? pending->primaryCountAfterWrite : 0);
    dropPendingRestore(desktop);

    pasteboard.clearContents();
    bool written = pasteboard.setString(text);
    restore->countAfterWrite = pasteboard.changeCount();
    if (primary) {
        primary->clearContents();
        written = primary->setString(text) && written;
        restore->primaryCountAfterWrite = primary->changeCount();
    }
    const PasteChord chord = pasteChord(terminal);
    platform::Pasteboard& pasted = primary ? *primary : pasteboard;
    // This program answers the paste itself, so it sees whether it was taken: on X11 the program
    // that pastes asks it, under Wayland the compositor asks it for the program that pastes, once
    // its own first read (which the chord waits for) is done.
    const bool wayland = platform::isWaylandSession();
    const bool seesPaste = pasted.seesRequests();
    if (written && wayland) waitForClipboardRequest(desktop, clipboardBridgeWait);
    // Another X client answers within moments or not at all, so these waits go by the real clock
    // whatever the desktop's scheduler is: a nested loop never sees a clock moved from outside it.
    platform::QtScheduler realClock;
    const std::optional<TargetApplication> front =
        frontmost ? std::optional(TargetApplication{static_cast<std::int32_t>(frontmost->processIdentifier), frontmost->bundleIdentifier})
                  : std::nullopt;
    if (written && seesPaste && !wayland) waitForFormatsRequest(desktop, realClock, pasted, front);
    if (!written || !postKeyboardShortcut(desktop, chord.keyCode, chord.flags, chord.text)) {
        restore->snapshot.restore(pasteboard);
        if (primary) restore->primarySnapshot->restore(*primary);
        return false;
    }
    if (!keepInClipboard) startRestore(desktop, std::move(restore));
    // Unseen, a paste counts only where the application in front is known, and so its chord.
    if (!seesPaste) {
        if (!focused.known) OverlayDebugLog([] { return std::string("pasteTextReplacingSelection: unseen paste into an unknown application"); });
        return focused.known;
    }
    // A paste nobody asked the text of by the time the clipboard would be put back did not
    // arrive; a reader later than that still finds the text until the restore.
    const bool taken = waitForPastedTextRequest(desktop, realClock, pasted, front);
    if (!taken) OverlayDebugLog([] { return std::string("pasteTextReplacingSelection: nobody asked for the pasted text"); });
    return taken;
}

void copyToPasteboard(Desktop& desktop, const std::string& text) {
    const std::string trimmed = base::trimmed(text);
    if (trimmed.empty()) return;
    desktop.pasteboard.clearContents();
    desktop.pasteboard.setString(trimmed);
}

bool restoreTargetApplicationIfNeeded(Desktop& desktop, const std::optional<TargetApplication>& target) {
    if (!target) return false;
    const auto frontmost = frontmostApplication(desktop);
    if (!frontmost || !isOwnApplication(desktop, *frontmost)) return false;
    platform::Workspace& workspace = desktop.workspace;
    if (const auto running = workspace.runningApplication(target->pid); running && !workspace.isTerminated(*running))
        return workspace.activateApplication(running->processIdentifier);
    if (!target->applicationID) return false;
    for (const auto& application : workspace.runningApplications())
        if (application.bundleIdentifier == target->applicationID && !workspace.isTerminated(application))
            return workspace.activateApplication(application.processIdentifier);
    return false;
}

void waitBriefly(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < deadline) {
        QEventLoop slice;
        QTimer::singleShot(std::chrono::milliseconds(10), &slice, &QEventLoop::quit);
        slice.exec();
    }
}

void waitForClipboardRequest(Desktop& desktop, platform::Duration longest) {
    waitForRequest(desktop.scheduler, desktop.pasteboard, &platform::Pasteboard::setContentsRequestedHandler, longest);
}

bool waitForRequest(platform::Scheduler& clock, platform::Pasteboard& of, RequestHandlerSetter handler, platform::Duration longest) {
    QEventLoop loop;
    bool ended = false;
    bool asked = false;
    const auto end = [&](bool byAsk) {
        if (ended) return;
        ended = true;
        asked = byAsk;
        loop.quit();
    };
    (of.*handler)([&] { end(true); });
    const platform::TimerHandle timeout = clock.after(longest, [&] { end(false); });
    if (!ended) loop.exec();
    timeout.cancel();
    (of.*handler)({});
    return asked;
}

bool postKeyboardShortcut(Desktop& desktop, std::uint16_t keyCode, std::uint64_t flags, std::optional<std::string> text) {
    const platform::KeyEventDetails details{std::move(text), platform::EventSourceState::hidSystem,
                                            platform::EventTapLocation::annotatedSession};
    platform::SyntheticInput& input = desktop.input;
    if (!input.canMakeKeyEvent(keyCode, true, flags, details) || !input.canMakeKeyEvent(keyCode, false, flags, details)) return false;
    const bool postedDown = input.postKeyEvent(keyCode, true, flags, details);
    const bool postedUp = input.postKeyEvent(keyCode, false, flags, details);
    return postedDown && postedUp;
}

std::optional<AccessibilityElement> elementAttribute(Desktop& desktop, const std::string& attribute, const AccessibilityElement& on) {
    desktop.accessibility.setMessagingTimeout(on, focusTimeout);
    auto value = desktop.accessibility.attributeValue(on, attribute);
    if (auto* element = std::get_if<AccessibilityElement>(&value)) return std::move(*element);
    return std::nullopt;
}

std::optional<AccessibilityElement> focusedUIElement(Desktop& desktop, std::int32_t pid) {
    const auto application = desktop.accessibility.applicationElement(pid);
    if (!application) return std::nullopt;
    desktop.accessibility.setMessagingTimeout(*application, focusTimeout);
    if (auto focused = elementAttribute(desktop, platform::Accessibility::focusedUIElementAttribute, *application)) return focused;
    const auto window = elementAttribute(desktop, platform::Accessibility::focusedWindowAttribute, *application);
    if (!window) return std::nullopt;
    return elementAttribute(desktop, platform::Accessibility::focusedUIElementAttribute, *window);
}

std::optional<AccessibilityElement> systemWideFocusedUIElement(Desktop& desktop) {
    const auto systemWide = desktop.accessibility.systemWideElement();
    if (!systemWide) return std::nullopt;
    desktop.accessibility.setMessagingTimeout(*systemWide, focusTimeout);
    auto value = desktop.accessibility.attributeValue(*systemWide, platform::Accessibility::focusedUIElementAttribute);
    if (auto* element = std::get_if<AccessibilityElement>(&value)) return std::move(*element);
    return std::nullopt;
}

namespace {

// The focused element of the application in front, else the system-wide one.
std::optional<AccessibilityElement> frontmostFocusedElement(Desktop& desktop) {
    if (const auto frontmost = frontmostApplication(desktop))
        if (auto element = focusedUIElement(desktop, static_cast<std::int32_t>(frontmost->processIdentifier))) return element;
    return systemWideFocusedUIElement(desktop);
}

// An Accessibility selection worth using: present and not blank.
std::optional<std::pair<TextTarget, std::string>> accessibleSelection(Desktop& desktop) {
    auto target = focusedTextTarget(desktop);
    if (!target || !target->element) return std::nullopt;
    auto selection = selectedText(desktop, *target);
    if (!selection || base::isBlank(*selection)) return std::nullopt;
    return std::pair{std::move(*target), std::move(*selection)};
}

}  // namespace

std::optional<TextTarget> focusedTextTarget(Desktop& desktop) {
    if (!desktop.accessibility.isProcessTrusted()) return std::nullopt;
    auto element = frontmostFocusedElement(desktop);
    if (!element) return std::nullopt;
    return TextTarget{std::move(element)};
}

std::optional<std::string> stringAttribute(Desktop& desktop, const std::string& attribute, const AccessibilityElement& on) {
    auto value = desktop.accessibility.attributeValue(on, attribute);
    if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
    return std::nullopt;
}

std::optional<std::string> selectedText(Desktop& desktop, const TextTarget& of) {
    if (!of.element) return std::nullopt;
    return stringAttribute(desktop, platform::Accessibility::selectedTextAttribute, *of.element);
}

std::optional<std::string> fieldValue(Desktop& desktop, const TextTarget& of) {
    if (!of.element) return std::nullopt;
    return stringAttribute(desktop, platform::Accessibility::valueAttribute, *of.element);
}

QCoro::Task<std::optional<SelectionWithContext>> selectedTextTargetWithContext(Desktop& desktop) {
    if (auto selection = accessibleSelection(desktop)) {
        auto surrounding = fieldValue(desktop, selection->first);
        co_return SelectionWithContext{std::move(selection->first), std::move(selection->second), std::move(surrounding)};
    }
    auto copied = co_await selectedTextTargetViaCopyShortcut(desktop);
    if (!copied) co_return std::nullopt;
    co_return SelectionWithContext{std::move(copied->target), std::move(copied->text), std::nullopt};
}

QCoro::Task<std::optional<TextSelection>> selectedTextTarget(Desktop& desktop) {
    if (auto selection = accessibleSelection(desktop)) co_return TextSelection{std::move(selection->first), std::move(selection->second)};
    co_return co_await selectedTextTargetViaCopyShortcut(desktop);
}

// A terminal is never sent the copy shortcut: Control-C would interrupt what runs in it.
QCoro::Task<std::optional<TextSelection>> selectedTextTargetViaCopyShortcut(Desktop& desktop) {
    if (!desktop.accessibility.isProcessTrusted() || focusedApplication(desktop, frontmostApplication(desktop)).terminal)
        co_return std::nullopt;
    platform::Pasteboard& pasteboard = desktop.pasteboard;
    const PasteboardSnapshot snapshot = PasteboardSnapshot::capture(pasteboard);
    const std::int64_t countBefore = pasteboard.changeCount();
    const std::optional<std::string> textBefore = pasteboard.string();

    postKeyboardShortcut(desktop, copyKeyCode, controlFlag, "c");
    for (int waits = 0;; ++waits) {
        try {
            auto pause = desktop.scheduler.sleep(copyWait);
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
        }
        if (pasteboard.changeCount() != countBefore || waits == copyWaitCount - 1) break;
    }

    const std::optional<std::string> copied = pasteboard.string();
    std::optional<TextSelection> result;
    const bool unchanged = pasteboard.changeCount() == countBefore && textBefore && copied == textBefore;
    if (copied && !unchanged && !base::isBlank(*copied)) result = TextSelection{TextTarget{frontmostFocusedElement(desktop)}, *copied};
    snapshot.restore(pasteboard);
    co_return result;
}

bool replaceSelectedText(Desktop& desktop, const TextTarget& in, const std::string& with) {
    if (!desktop.accessibility.isProcessTrusted()) return false;
    if (in.element && desktop.accessibility.setAttributeValue(*in.element, platform::Accessibility::selectedTextAttribute, with))
        return true;
    return pasteTextReplacingSelection(desktop, with, false);
}

bool replaceFocusedSelectedText(Desktop& desktop, const std::string& with) {
    if (!desktop.accessibility.isProcessTrusted()) return false;
    const auto target = focusedTextTarget(desktop);
    if (!target) return pasteTextReplacingSelection(desktop, with, false);
    return replaceSelectedText(desktop, *target, with);
}

bool replaceFieldValue(Desktop& desktop, const TextTarget& in, const std::string& with) {
    if (!desktop.accessibility.isProcessTrusted() || !in.element) return false;
    return desktop.accessibility.setAttributeValue(*in.element, platform::Accessibility::valueAttribute, with);
}

bool replaceFocusedFieldValue(Desktop& desktop, const std::string& with) {
    if (!desktop.accessibility.isProcessTrusted()) return false;
    const auto target = focusedTextTarget(desktop);
    if (!target) return false;
    return replaceFieldValue(desktop, *target, with);
}

}  // namespace mirelunefeature::TextInputInjection

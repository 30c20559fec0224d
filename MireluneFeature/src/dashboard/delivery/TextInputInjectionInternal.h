#pragma once

// The parts of text delivery that the dashboard and the voice pipeline of this library call
// beside the public ones, and the steps those are made of.

#include <mirelunefeature/dashboard/TextInputInjection.h>

#include <platform/Clock.h>
#include <platform/Pasteboard.h>
#include <platform/Workspace.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::TextInputInjection {

// Every item and representation the clipboard held, to be put back later.
struct PasteboardSnapshot {
    std::vector<platform::PasteboardItem> items;

    static PasteboardSnapshot capture(platform::Pasteboard& pasteboard);
    // Clears the clipboard, then writes the items back, if there are any.
    void restore(platform::Pasteboard& to) const;
    friend bool operator==(const PasteboardSnapshot&, const PasteboardSnapshot&) = default;
};

// Pastes into whatever has the keyboard focus now, with the clipboard put back afterwards
// unless `keepInClipboard`. False when the keys could not be posted or, where this program sees
// the paste (X11), when nobody asked for the text by the time the clipboard would be put back.
bool pasteTextReplacingSelection(Desktop& desktop, const std::string& text, bool keepInClipboard);
// Serves the event loop for `seconds`, in slices of 10 ms.
void waitBriefly(double seconds);
// Serves the event loop until another program has asked for the clipboard's data, at the latest
// until `longest` has passed on the desktop's scheduler.
void waitForClipboardRequest(Desktop& desktop, platform::Duration longest);
// One of the clipboard's handlers of other programs' asks.
using RequestHandlerSetter = void (platform::Pasteboard::*)(std::function<void()>);
// Serves the event loop until another program has asked `of` what `handler` tells of, at the
// latest until `longest` has passed on `clock`; whether it asked.
bool waitForRequest(platform::Scheduler& clock, platform::Pasteboard& of, RequestHandlerSetter handler, platform::Duration longest);
bool isOwnApplication(Desktop& desktop, const platform::RunningApplication& application);
bool isOwnApplicationFrontmost(Desktop& desktop);
std::optional<std::string> stringAttribute(Desktop& desktop, const std::string& attribute, const platform::AccessibilityElement& on);
QCoro::Task<std::optional<TextSelection>> selectedTextTarget(Desktop& desktop);

// One key press, down then up, of a macOS key code with macOS flags; `text` picks the key that
// types it in the current layout. False, with nothing posted, when either event cannot be made.
bool postKeyboardShortcut(Desktop& desktop, std::uint16_t keyCode, std::uint64_t flags, std::optional<std::string> text = {});
QCoro::Task<std::optional<TextSelection>> selectedTextTargetViaCopyShortcut(Desktop& desktop);
std::optional<platform::AccessibilityElement> elementAttribute(Desktop& desktop, const std::string& attribute,
                                                               const platform::AccessibilityElement& on);
std::optional<platform::AccessibilityElement> focusedUIElement(Desktop& desktop, std::int32_t pid);
std::optional<platform::AccessibilityElement> systemWideFocusedUIElement(Desktop& desktop);

}  // namespace mirelunefeature::TextInputInjection

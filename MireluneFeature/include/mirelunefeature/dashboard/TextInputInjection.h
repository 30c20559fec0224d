#pragma once

#include <platform/Accessibility.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Pasteboard;
class Scheduler;
class SyntheticInput;
class Workspace;
struct RunningApplication;
}  // namespace platform

namespace mirelunefeature {

// Where text goes into another application: pasting with the user's clipboard put back, and the
// focused field's selection and value read and written. Every operation runs on the main thread
// and never throws; a failure shows as an absent result or false.
namespace TextInputInjection {

// The application that was in front, by process id and, where the desktop names one, its
// application id.
struct TargetApplication {
    std::int32_t pid = 0;
    std::optional<std::string> applicationID;
    friend bool operator==(const TargetApplication&, const TargetApplication&) = default;
    friend auto operator<=>(const TargetApplication&, const TargetApplication&) = default;
};

// The focused element whose selected text is read or replaced.
struct TextTarget {
    std::optional<platform::AccessibilityElement> element;
    friend bool operator==(const TextTarget&, const TextTarget&) = default;
};

// A selection and the element it came from.
struct TextSelection {
    TextTarget target;
    std::string text;
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// A selection captured with the whole value of its field, when that could be read.
struct SelectionWithContext {
    TextTarget target;
    std::string selectedText;
    std::optional<std::string> surroundingText;
    friend bool operator==(const SelectionWithContext&, const SelectionWithContext&) = default;
};

// The desktop the operations reach, and the one restore of the clipboard that a paste (or the
// clipboard taken before one) may leave pending, which is finished at once when the application
// is about to quit. One per program; tests make theirs over simulations. The seams outlive it.
class Desktop {
public:
    Desktop(platform::Accessibility& accessibility, platform::Pasteboard& pasteboard, platform::Workspace& workspace,
            platform::SyntheticInput& input, platform::Scheduler& scheduler);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    platform::Accessibility& accessibility;
    platform::Pasteboard& pasteboard;
    platform::Workspace& workspace;
    platform::SyntheticInput& input;
    platform::Scheduler& scheduler;
    // The X primary selection, which the X terminals paste with Shift-Insert; without one they
    // are sent Control-Shift-V.
    platform::Pasteboard* primarySelection = nullptr;

    struct PendingRestore;
    std::shared_ptr<PendingRestore> pendingRestore;
    // Whether each application pasted into asks for the clipboard's formats once this program
    // has written it, as its pastes on X11 showed.
    std::map<TargetApplication, bool> asksForClipboardFormats;

private:
    QMetaObject::Connection aboutToQuit_;
};

// Puts the user's clipboard back now where a paste's restore is still pending, so that what the
// program leaves on the clipboard when it ends (for a clipboard manager to keep) is the user's.
void finishPendingRestore(Desktop& desktop);

// The identity of a running application; none for one that has terminated.
std::optional<TargetApplication> targetApplication(Desktop& desktop, const platform::RunningApplication& application);
// The application in front, unless it is this program.
std::optional<TargetApplication> frontmostTargetApplication(Desktop& desktop);
// Learns, while the request that will paste into `target` runs, what its first paste would have
// waited to find out: on X11, where no paste into `target` showed whether it asks for the
// clipboard's formats, the clipboard is taken with what it holds (which the paste then puts back
// without reading it again), and `target` asks when a formats request comes within the paste's
// formats wait. Nothing on Wayland or while a restore is pending.
void prepareToPasteInto(Desktop& desktop, const TargetApplication& target);
// Pastes `text` into the target, brought back to the front when this program took it, with the
// chord that the focused application takes (a terminal's own); copies the text instead, with
// false, when it cannot paste. False too where the paste is seen not taken (on X11, nobody
// asked for the text by the time the clipboard would be put back).
bool pasteText(Desktop& desktop, const std::string& text, const std::optional<TargetApplication>& target);
// Puts the trimmed text on the clipboard for the user; blank text leaves the clipboard alone.
void copyToPasteboard(Desktop& desktop, const std::string& text);
// Activates the target when this program is in front; whether an application accepted.
bool restoreTargetApplicationIfNeeded(Desktop& desktop, const std::optional<TargetApplication>& target);

std::optional<TextTarget> focusedTextTarget(Desktop& desktop);
std::optional<std::string> selectedText(Desktop& desktop, const TextTarget& of);
std::optional<std::string> fieldValue(Desktop& desktop, const TextTarget& of);
QCoro::Task<std::optional<SelectionWithContext>> selectedTextTargetWithContext(Desktop& desktop);
// The selection, else pasted over the focused selection; an empty text deletes the selection.
bool replaceSelectedText(Desktop& desktop, const TextTarget& in, const std::string& with);
bool replaceFocusedSelectedText(Desktop& desktop, const std::string& with);
// The whole value; never pasted.
bool replaceFieldValue(Desktop& desktop, const TextTarget& in, const std::string& with);
bool replaceFocusedFieldValue(Desktop& desktop, const std::string& with);

}  // namespace TextInputInjection

}  // namespace mirelunefeature

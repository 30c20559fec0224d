#pragma once

#include <mirelunefeature/dashboard/TextInputInjection.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <string>

namespace mirelunefeature {

class MireluneDashboardModel;

// The desktop's text and keyboard as the dashboard reaches them: the mirror of the physical
// keyboard while the on-screen keyboard shows, the application in front and its focused field,
// pasting, and typing text key by key. Main thread.
class DashboardSystemInput {
public:
    virtual ~DashboardSystemInput() = default;

    // The physical keyboard's mirror, made without a model; start() attaches it.
    virtual void startPhysicalKeyboardSync(MireluneDashboardModel& model) = 0;
    virtual void stopPhysicalKeyboardSync() = 0;

    virtual std::optional<TextInputInjection::TargetApplication> frontmostTarget() = 0;
    virtual bool isOwnApplication(const TextInputInjection::TargetApplication& target) = 0;
    virtual std::optional<TextInputInjection::TextTarget> focusedTextTarget() = 0;
    virtual std::optional<std::string> selectedText(const TextInputInjection::TextTarget& target) = 0;
    virtual std::optional<std::string> focusedFieldText(const TextInputInjection::TextTarget& target) = 0;
    virtual bool setFocusedFieldText(const TextInputInjection::TextTarget& target, const std::string& text) = 0;
    // The element's "AXSelectedText" write; false when it failed.
    virtual bool setSelectedText(const TextInputInjection::TextTarget& target, const std::string& text) = 0;
    // False when the keys could not be posted (the clipboard is then put back at once) or, on
    // X11, when nobody asked for the pasted text in time.
    virtual bool pasteTextReplacingSelection(const std::string& text, bool keepInClipboard) = 0;
    // Learns before the request's paste what the paste would wait to find out of `target`
    // (TextInputInjection::prepareToPasteInto).
    virtual void prepareToPasteInto(const TextInputInjection::TargetApplication& target) = 0;
    virtual QCoro::Task<void> waitBriefly() = 0;
    // Types `text` key by key, the delays between keys divided by `speedMultiplier` (at least
    // 0.1); stops between keys once `token` is cancelled.
    virtual QCoro::Task<void> simulateKeyboardTyping(std::string text, double speedMultiplier, base::CancellationToken token) = 0;
    // Delivery and prompts: the clipboard written for the user, the armed-over application
    // brought back (whether one was activated), whether this program is in front, the focused
    // field's whole value, and the selection read (through the copy shortcut when the field
    // does not tell), with the field's value where it can be read.
    virtual void copyToPasteboard(const std::string& text) = 0;
    virtual bool restoreTargetApplicationIfNeeded(const std::optional<TextInputInjection::TargetApplication>& target) = 0;
    virtual bool isOwnApplicationFrontmost() = 0;
    virtual bool replaceFocusedFieldValue(const std::string& text) = 0;
    virtual QCoro::Task<std::optional<TextInputInjection::SelectionWithContext>> selectedTextTargetWithContext() = 0;
    virtual QCoro::Task<std::optional<TextInputInjection::TextSelection>> selectedTextTarget() = 0;
};

}  // namespace mirelunefeature

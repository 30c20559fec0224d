#pragma once

#include <padquillsettings/RemoteAction.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/remote/RemoteCommand.h>
#include <keyvarn/ShortcutKey.h>
#include <keyvarn/controls/HotkeyRecorderView.h>
#include <keyvarn/controls/KeyCaptureEngine.h>
#include <keyvarn/controls/ShortcutCaptureField.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace padquillsettings {

class SiriRemoteKeyBindingManager;

// One entry of the action menu: a button, a submenu of entries, or a separator.
struct ActionMenuEntry {
    enum class Kind { button, submenu, separator };

    Kind kind = Kind::button;
    std::string label;
    // None, one, or two drawn side by side.
    std::vector<std::string> symbols;
    // What a button writes; none for the entry that starts a recording.
    std::optional<RemoteAction> action;
    bool startsRecording = false;
    std::vector<ActionMenuEntry> entries;

    friend bool operator==(const ActionMenuEntry&, const ActionMenuEntry&) = default;
};

// What the menu button shows for the bound action: keycaps (after "Inherited:" for an inherited
// global shortcut), or a symbol and a text.
struct ActionLabel {
    std::optional<std::string> prefix;
    std::vector<std::string> keycaps;
    std::optional<std::string> symbol;
    std::string text;

    friend bool operator==(const ActionLabel&, const ActionLabel&) = default;
};

// The control at the end of a binding row: what one button does in one profile, changed through
// a menu of every kind of action, or through the shortcut control while the action is a shortcut
// or one is being recorded. It writes only through `action`, once per choice, clear or
// confirmation, never on cancel; it reads the store only for the global action behind
// `inherited`. The recorder exists only while recording. Main thread.
class ActionDropdownField {
public:
    static constexpr double menuWidth = 190;
    static constexpr double menuHorizontalInset = 10;
    static constexpr double menuVerticalInset = 4;
    static constexpr double labelWidth = menuWidth + 2 * menuHorizontalInset;
    static constexpr double shortcutControlWidth = 190;
    static constexpr double spacing = 8;
    static constexpr const char* assignShortcutTitle = "Assign Shortcut";
    static constexpr const char* inheritedPrefix = "Inherited:";

    ActionDropdownField(keelbase::RemoteCommand command, std::string appBundleID, platform::ui::Binding<RemoteAction> action,
                        std::vector<keelbase::TranscriptionPrompt> prompts, const SiriRemoteKeyBindingManager& store,
                        keyvarn::KeyCaptureEngine::Sources sources = keyvarn::KeyCaptureEngine::Sources::system());
    ~ActionDropdownField();
    ActionDropdownField(const ActionDropdownField&) = delete;
    ActionDropdownField& operator=(const ActionDropdownField&) = delete;

    keelbase::RemoteCommand command;
    std::string appBundleID;
    platform::ui::Binding<RemoteAction> action;
    std::vector<keelbase::TranscriptionPrompt> prompts;

    bool isRecording() const { return isRecording_; }
    const std::optional<keyvarn::ShortcutKey>& pendingCapturedShortcut() const { return pendingCapturedShortcut_; }
    bool isPendingConfirmation() const { return isPendingConfirmation_; }

    bool isUsingShortcutField() const;
    std::vector<keelbase::TranscriptionPrompt> speechRecognitionPrompts() const;
    std::string displayLabel() const;
    std::optional<std::string> selectionIconName() const;
    ActionLabel actionLabel() const;

    std::vector<ActionMenuEntry> menu() const;
    // What picking a button of the menu does.
    void choose(const ActionMenuEntry& entry);

    // The shortcut control to show now, its callbacks bound to this field.
    keyvarn::ShortcutCaptureField captureField();
    keyvarn::HotkeyRecorderView* recorder() { return recorder_.get(); }

    // The control's and the recorder's callbacks.
    void startRecording();
    void clear();
    void cancelPending();
    void confirmPending();
    void capture(const keyvarn::ShortcutKey& shortcut);
    void cancelCapture();

    // Called after each change of the field's state or of the written action.
    std::function<void()> changed;
    // Handed to each new recorder.
    std::function<void()> makeFirstResponder;

    // A shortcut's keycaps: its modifiers with their sides, then its key when it has one.
    static std::vector<std::string> keycaps(const keyvarn::ShortcutKey& shortcut);

private:
    RemoteAction globalAction() const;
    void write(const RemoteAction& value);
    void update();

    const SiriRemoteKeyBindingManager& store_;
    keyvarn::KeyCaptureEngine::Sources sources_;
    bool isRecording_ = false;
    std::optional<keyvarn::ShortcutKey> pendingCapturedShortcut_;
    bool isPendingConfirmation_ = false;
    std::unique_ptr<keyvarn::HotkeyRecorderView> recorder_;
};

}  // namespace padquillsettings

#include <padquillsettings/ActionDropdownField.h>

#include "PadquillSettingsStrings.h"

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keyvarn/KeyvarnStyle.h>

#include <algorithm>

namespace padquillsettings {

namespace {

using keelbase::TranscriptionPrompt;
using Entry = ActionMenuEntry;

Entry button(std::string label, std::vector<std::string> symbols, RemoteAction writes) {
    return {Entry::Kind::button, std::move(label), std::move(symbols), std::move(writes), false, {}};
}

Entry submenu(std::string label, std::vector<std::string> symbols, std::vector<Entry> entries) {
    return {Entry::Kind::submenu, std::move(label), std::move(symbols), std::nullopt, false, std::move(entries)};
}

Entry separator() { return {Entry::Kind::separator, {}, {}, std::nullopt, false, {}}; }

struct CommonKey {
    const char* labelKey;
    const char* symbol;
    std::uint16_t keyCode;
};

constexpr CommonKey commonKeys[] = {
    {"SiriRemote.SpaceKeyAction", "keyboard.spacebar", 49},
    {"SiriRemote.ReturnKeyAction", "return", 36},
    {"SiriRemote.EscapeKeyAction", "escape", 53},
    {"SiriRemote.TabKeyAction", "arrow.right.to.line", 48},
    {"SiriRemote.BackspaceKeyAction", "delete.backward", 51},
    {"SiriRemote.ArrowUpKeyAction", "arrow.up", 126},
    {"SiriRemote.ArrowDownKeyAction", "arrow.down", 125},
    {"SiriRemote.ArrowLeftKeyAction", "arrow.left", 123},
    {"SiriRemote.ArrowRightKeyAction", "arrow.right", 124},
};
// The editing keys come before the separator, the arrows after it.
constexpr std::size_t editingKeyCount = 5;

std::vector<Entry> automationEntries() {
    std::vector<Entry> entries;
    for (const auto method : base::allCases<keelbase::AIAutomationMethod>())
        entries.push_back(button(keelbase::displayName(method), {keelbase::systemImageName(method)}, RemoteAction::aiAutomation(method)));
    return entries;
}

std::vector<Entry> transcriptionEntries(const std::vector<TranscriptionPrompt>& speechPrompts) {
    std::vector<Entry> entries{button(localized("SiriRemote.NoneOption"), {"circle.slash"}, RemoteAction::transcription())};
    if (speechPrompts.empty()) return entries;
    entries.push_back(separator());
    for (const auto& prompt : speechPrompts) entries.push_back(button(prompt.displayName, {}, RemoteAction::transcription(prompt.id)));
    return entries;
}

std::vector<Entry> commonKeyEntries() {
    std::vector<Entry> entries;
    for (std::size_t index = 0; index < std::size(commonKeys); ++index) {
        if (index == editingKeyCount) entries.push_back(separator());
        const CommonKey& key = commonKeys[index];
        entries.push_back(button(localized(key.labelKey), {key.symbol}, RemoteAction::shortcut(keyvarn::ShortcutKey(key.keyCode, 0, {}))));
    }
    return entries;
}

std::vector<Entry> systemActionEntries() {
    std::vector<Entry> entries;
    for (const auto type : allSystemActionTypes())
        entries.push_back(button(std::string(base::rawValue(type)), {systemImageName(type)}, RemoteAction::systemAction(type)));
    return entries;
}

const TranscriptionPrompt* promptNamed(const std::vector<TranscriptionPrompt>& prompts, const std::string& id) {
    const auto found = std::find_if(prompts.begin(), prompts.end(), [&](const auto& prompt) { return prompt.id == id; });
    return found == prompts.end() ? nullptr : &*found;
}

std::string labelOf(const RemoteAction& action, const std::vector<TranscriptionPrompt>& prompts, const RemoteAction& global) {
    if (const auto* shortcut = action.as<RemoteAction::Shortcut>()) return keyvarn::ShortcutKey::displayString(shortcut->key, true);
    if (const auto* system = action.as<RemoteAction::SystemAction>()) return title(system->type);
    if (const auto* automation = action.as<RemoteAction::AIAutomation>()) return keelbase::displayName(automation->method);
    if (const auto* transcription = action.as<RemoteAction::Transcription>()) {
        const auto* prompt = transcription->promptID ? promptNamed(prompts, *transcription->promptID) : nullptr;
        if (prompt) return localized("SiriRemote.TranscriptionPromptFormat", {prompt->displayName});
        return localized("SiriRemote.TranscriptionNoneAction");
    }
    if (action.is<RemoteAction::None>()) return localized("SiriRemote.NoneOption");
    if (action.is<RemoteAction::Inherited>()) return localized("SiriRemote.GlobalActionFormat", {global.displayString()});
    return localized("SiriRemote.ToggleKeyboardAction");
}

std::optional<std::string> symbolOf(const RemoteAction& action) {
    if (action.is<RemoteAction::Shortcut>()) return std::nullopt;
    if (const auto* system = action.as<RemoteAction::SystemAction>()) return systemImageName(system->type);
    if (const auto* automation = action.as<RemoteAction::AIAutomation>()) return keelbase::systemImageName(automation->method);
    if (const auto* transcription = action.as<RemoteAction::Transcription>()) return transcription->promptID ? "mic" : "circle.slash";
    if (action.is<RemoteAction::None>()) return "circle.slash";
    if (action.is<RemoteAction::Inherited>()) return "globe";
    return "keyboard";
}

}  // namespace

ActionDropdownField::ActionDropdownField(keelbase::RemoteCommand command, std::string appBundleID, platform::ui::Binding<RemoteAction> action,
                                         std::vector<TranscriptionPrompt> prompts, const SiriRemoteKeyBindingManager& store,
                                         keyvarn::KeyCaptureEngine::Sources sources)
    : command(command), appBundleID(std::move(appBundleID)), action(std::move(action)), prompts(std::move(prompts)), store_(store),
      sources_(std::move(sources)) {}

ActionDropdownField::~ActionDropdownField() { changed = nullptr; }

bool ActionDropdownField::isUsingShortcutField() const {
    return isRecording_ || isPendingConfirmation_ || action.get().is<RemoteAction::Shortcut>();
}

std::vector<TranscriptionPrompt> ActionDropdownField::speechRecognitionPrompts() const {
    std::vector<TranscriptionPrompt> speech;
    std::copy_if(prompts.begin(), prompts.end(), std::back_inserter(speech),
                 [](const auto& prompt) { return prompt.mode != keelbase::TranscriptionPromptMode::automation; });
    return speech;
}

RemoteAction ActionDropdownField::globalAction() const { return store_.action(command, SiriRemoteKeyBindingManager::globalProfileID); }

std::string ActionDropdownField::displayLabel() const {
    const RemoteAction bound = action.get();
    return labelOf(bound, prompts, bound.is<RemoteAction::Inherited>() ? globalAction() : bound);
}

std::optional<std::string> ActionDropdownField::selectionIconName() const { return symbolOf(action.get()); }

std::vector<std::string> ActionDropdownField::keycaps(const keyvarn::ShortcutKey& shortcut) {
    auto caps = shortcut.modifierKeycaps(true);
    if (auto key = shortcut.inputKeycapLabel()) caps.push_back(*key);
    return caps;
}

ActionLabel ActionDropdownField::actionLabel() const {
    const RemoteAction bound = action.get();
    if (const auto* shortcut = bound.as<RemoteAction::Shortcut>()) return {std::nullopt, keycaps(shortcut->key), std::nullopt, {}};
    if (bound.is<RemoteAction::Inherited>()) {
        const RemoteAction global = globalAction();
        if (const auto* shortcut = global.as<RemoteAction::Shortcut>()) return {inheritedPrefix, keycaps(shortcut->key), std::nullopt, {}};
        return {std::nullopt, {}, "globe", labelOf(bound, prompts, global)};
    }
    return {std::nullopt, {}, selectionIconName(), displayLabel()};
}

std::vector<ActionMenuEntry> ActionDropdownField::menu() const {
    std::vector<Entry> entries;
    if (appBundleID != SiriRemoteKeyBindingManager::globalProfileID)
        entries.push_back(button(localized("SiriRemote.UseGlobalDefaultAction"), {"globe"}, RemoteAction::inherited()));
    entries.push_back(button(localized("SiriRemote.NoneOption"), {"circle.slash"}, RemoteAction::none()));
    entries.push_back(button(localized("SiriRemote.ToggleTappelinAction"), {"keyboard"}, RemoteAction::toggleTappelin()));
    entries.push_back(submenu(localized("SiriRemote.AIAutomationTitle"), {"cursorarrow.motionlines"}, automationEntries()));
    if (command != keelbase::RemoteCommand::back)
        entries.push_back(submenu(localized("SiriRemote.TranscriptionTitle"), {"mic"}, transcriptionEntries(speechRecognitionPrompts())));
    entries.push_back({Entry::Kind::button, localized("SiriRemote.RecordCustomShortcutAction"), {"keyboard.badge.ellipsis"}, std::nullopt, true, {}});
    entries.push_back(submenu(localized("SiriRemote.CommonKeyPressMenu"), {"shift", "return"}, commonKeyEntries()));
    entries.push_back(submenu(localized("SiriRemote.MacOSSystemActionMenu"), {"apple.logo"}, systemActionEntries()));
    return entries;
}

void ActionDropdownField::choose(const ActionMenuEntry& entry) {
    if (entry.kind != Entry::Kind::button) return;
    if (entry.startsRecording) {
        startRecording();
        return;
    }
    if (entry.action) write(*entry.action);
}

keyvarn::ShortcutCaptureField ActionDropdownField::captureField() {
    keyvarn::ShortcutCaptureField field;
    const RemoteAction bound = action.get();
    if (isPendingConfirmation_)
        field.hotkey = pendingCapturedShortcut_;
    else if (const auto* shortcut = bound.as<RemoteAction::Shortcut>())
        field.hotkey = shortcut->key;
    field.isRecording = isRecording_;
    field.isPendingConfirmation = isPendingConfirmation_;
    field.distinguishModifierSides = true;
    field.isReadOnly = false;
    field.controlWidth = shortcutControlWidth;
    field.assignShortcutTitle = assignShortcutTitle;
    field.onFocus = [this] { startRecording(); };
    field.onReset = [this] { clear(); };
    field.onCancelPending = [this] { cancelPending(); };
    field.onConfirmPending = [this] { confirmPending(); };
    return field;
}

void ActionDropdownField::startRecording() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecording_ = true;
    update();
}

void ActionDropdownField::clear() {
    write(appBundleID == SiriRemoteKeyBindingManager::globalProfileID ? RemoteAction::none() : RemoteAction::inherited());
}

void ActionDropdownField::cancelPending() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecording_ = false;
    update();
}

void ActionDropdownField::confirmPending() {
    const auto captured = pendingCapturedShortcut_;
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecording_ = false;
    if (captured) action.set(RemoteAction::shortcut(*captured));
    update();
}

void ActionDropdownField::capture(const keyvarn::ShortcutKey& shortcut) {
    pendingCapturedShortcut_ = shortcut;
    isPendingConfirmation_ = true;
    update();
}

void ActionDropdownField::cancelCapture() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    update();
}

void ActionDropdownField::write(const RemoteAction& value) {
    action.set(value);
    update();
}

// The recorder lives exactly while recording; a recorder that is taken down stops recording.
void ActionDropdownField::update() {
    if (isRecording_ && !recorder_) {
        recorder_ = std::make_unique<keyvarn::HotkeyRecorderView>(
            platform::ui::Binding<bool>{[this] { return isRecording_; }, [this](const bool& value) { isRecording_ = value; }},
            [this](const keyvarn::ShortcutKey& captured) { capture(captured); }, [this] { cancelCapture(); },
            [](const std::optional<std::string>&) {}, nullptr, keyvarn::KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey,
            sources_);
        recorder_->makeFirstResponder = makeFirstResponder;
    }
    if (recorder_) recorder_->refresh();
    if (!isRecording_) recorder_.reset();
    if (auto callback = changed) callback();
}

}  // namespace padquillsettings

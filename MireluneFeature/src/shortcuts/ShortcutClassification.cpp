#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>

#include "ShortcutShapes.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <keyvarn/HotkeyCaptureCoordinator.h>

#include <array>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;
using keyvarn::ModifierFlags;
using keyvarn::ShortcutKey;
using keyvarn::SidedModifierFlags;
using platform::TapEvent;
using shortcuts::configurableMethodsInOrder;
using shortcuts::FixedKeys;
using shortcuts::isKeyChord;
using shortcuts::isModifierOnlyChord;
using shortcuts::isResultPanelKey;
using shortcuts::relevantFlags;

// The only modifier keys there are for the shortcuts: Caps Lock is none of them.
struct ModifierKey {
    std::uint16_t keyCode;
    std::uint64_t flag;
    std::optional<SidedModifierFlags> side;
};
constexpr std::array<ModifierKey, 9> modifierKeys{{
    {54, ModifierFlags::command, SidedModifierFlags::rightCommand},
    {55, ModifierFlags::command, SidedModifierFlags::leftCommand},
    {56, ModifierFlags::shift, SidedModifierFlags::leftShift},
    {58, ModifierFlags::option, SidedModifierFlags::leftOption},
    {59, ModifierFlags::control, SidedModifierFlags::leftControl},
    {60, ModifierFlags::shift, SidedModifierFlags::rightShift},
    {61, ModifierFlags::option, SidedModifierFlags::rightOption},
    {62, ModifierFlags::control, SidedModifierFlags::rightControl},
    {63, ModifierFlags::function, std::nullopt},
}};

const ModifierKey* modifierKey(std::uint16_t keyCode) {
    for (const ModifierKey& key : modifierKeys)
        if (key.keyCode == keyCode) return &key;
    return nullptr;
}

const keelbase::TranscriptionPrompt* firstPrompt(const keelbase::SonatraSettings& settings, const std::string& id) {
    for (const auto& prompt : settings.prompts)
        if (prompt.id == id) return &prompt;
    return nullptr;
}

}  // namespace

std::optional<ShortcutEventAction> GlobalShortcutManager::syncHandleEvent(std::uint32_t type, const TapEvent& event) {
    if (keyvarn::HotkeyCaptureCoordinator::shared().isCapturing()) return std::nullopt;

    const bool isKeyDown = type == TapEvent::keyDown;
    if (dashboard_->overlayModel().transcriptionResultPresentation() && isKeyDown) {
        if (isResultPanelKey(event.keyCode)) return ShortcutEventAction::handled();
        if (auto action = automationConfirmationKeyboardAction(type, event)) return action;
    } else {
        if (auto action = automationConfirmationKeyboardAction(type, event)) return action;
        if (type == TapEvent::flagsChanged) currentSidedModifiers_ = SidedModifierFlags::from(event.flags);
    }

    const bool pushToTalk = isPushToTalkEnabled();
    if (pushToTalk)
        if (auto action = pushToTalkFinishAction(type, event)) return action;
    if (type == TapEvent::keyUp || type == TapEvent::otherMouseUp) return std::nullopt;
    if (pushToTalk && isKeyDown && pushToTalkActiveCaptureMatchesKeyDown(type, event)) return ShortcutEventAction::handled();
    if (isKeyDown && event.isAutoRepeat) return heldChordRepeatAction(event);

    if (auto action = finishActionForActivePromptShortcut(type, event)) return action;
    if (auto action = finishActionForActiveAIAutomationShortcut(type, event)) return action;
    if (matchesToggleShortcut(type, event)) return ShortcutEventAction::toggleKeyboard();
    if (auto action = finishActionForActiveRawOutputShortcut(type, event)) return action;
    if (matchesRawOutputShortcut(type, event)) return ShortcutEventAction::rawOutput();
    if (auto id = matchingPromptShortcutID(type, event)) return ShortcutEventAction::prompt(std::move(*id));
    if (auto method = matchingAIAutomationShortcutMethod(type, event)) return ShortcutEventAction::aiAutomation(*method);
    return std::nullopt;
}

bool GlobalShortcutManager::isPushToTalkEnabled() const { return mirelunestorage::StorageKeys.transcriptionKeyboardPushToTalk.read(defaults_); }

std::optional<ShortcutEventAction> GlobalShortcutManager::automationConfirmationKeyboardAction(std::uint32_t type, const TapEvent& event) const {
    if (type != TapEvent::keyDown || event.isAutoRepeat) return std::nullopt;
    if (!dashboard_->stage().is<keelbase::VoiceCaptureStage::AwaitingAutomationConfirmation>() ||
        !dashboard_->hasPendingAIAutomationProposal())
        return std::nullopt;
    if (event.keyCode == FixedKeys::returnKey || event.keyCode == FixedKeys::keypadEnter) return ShortcutEventAction::confirmAIAutomation();
    if (event.keyCode == FixedKeys::escape) return ShortcutEventAction::cancelAIAutomation();
    return std::nullopt;
}

std::optional<ActiveKeyboardVoiceCapture> GlobalShortcutManager::activeKeyboardVoiceCapture() const {
    const auto& settings = dashboard_->sonatraSettings();
    if (const auto id = dashboard_->activePromptPostProcessingPromptID()) {
        if (const auto* prompt = firstPrompt(settings, *id); prompt && prompt->keyboardShortcut)
            return ActiveKeyboardVoiceCapture::prompt(*id, *prompt->keyboardShortcut);
    }
    if (dashboard_->isRawOutputVoiceCaptureActive() && settings.rawOutputShortcut)
        return ActiveKeyboardVoiceCapture::rawOutput(*settings.rawOutputShortcut);
    if (const auto method = dashboard_->activeAIAutomationVoiceCaptureMethod()) {
        if (auto shortcut = settings.automationConfiguration.section(*method).shortcut)
            return ActiveKeyboardVoiceCapture::aiAutomation(*method, *shortcut);
    }
    return std::nullopt;
}

std::optional<ShortcutEventAction> GlobalShortcutManager::pushToTalkFinishAction(std::uint32_t type, const TapEvent& event) {
    const auto capture = activeKeyboardVoiceCapture();
    if (!capture || !shortcutReleased(capture->shortcut, type, event)) return std::nullopt;
    switch (capture->kind) {
        case ActiveKeyboardVoiceCapture::Kind::prompt:
            if (isModifierOnlyChord(capture->shortcut)) promptModifierShortcutDownIDs_.erase(*capture->promptID);
            return ShortcutEventAction::finishPrompt(*capture->promptID);
        case ActiveKeyboardVoiceCapture::Kind::rawOutput:
            return ShortcutEventAction::finishRawOutput();
        case ActiveKeyboardVoiceCapture::Kind::aiAutomation:
            if (isModifierOnlyChord(capture->shortcut)) automationModifierShortcutDownMethods_.erase(*capture->method);
            return ShortcutEventAction::finishAIAutomation(*capture->method);
    }
    return std::nullopt;
}

bool GlobalShortcutManager::pushToTalkActiveCaptureMatchesKeyDown(std::uint32_t type, const TapEvent& event) const {
    const auto capture = activeKeyboardVoiceCapture();
    return type == TapEvent::keyDown && capture && isKeyChord(capture->shortcut) && event.keyCode == capture->shortcut.keyCode() &&
           exactModifiersMatch(capture->shortcut, event);
}

// A held chord's auto-repeat is no new press: it starts, finishes and retargets no capture. The
// start its first press asked for may not have reached the dashboard yet (a busy main thread
// hears of the repeats before it arms the request), so the repeat is taken whether or not a
// capture already runs, and the application in front sees none of it. Only the toggle shortcut
// acts at each repeat.
std::optional<ShortcutEventAction> GlobalShortcutManager::heldChordRepeatAction(const TapEvent& event) {
    if (matchesToggleShortcut(TapEvent::keyDown, event)) return ShortcutEventAction::toggleKeyboard();
    const auto& settings = dashboard_->sonatraSettings();
    std::vector<ShortcutKey> captureShortcuts;
    for (const auto& prompt : settings.prompts)
        if (prompt.keyboardShortcut) captureShortcuts.push_back(*prompt.keyboardShortcut);
    if (settings.rawOutputShortcut) captureShortcuts.push_back(*settings.rawOutputShortcut);
    for (AIAutomationMethod method : configurableMethodsInOrder) {
        const auto section = settings.automationConfiguration.section(method);
        if (section.isEnabled && section.shortcut) captureShortcuts.push_back(*section.shortcut);
    }
    for (const ShortcutKey& shortcut : captureShortcuts)
        if (promptShortcutFullyMatches(shortcut, TapEvent::keyDown, event)) return ShortcutEventAction::handled();
    return std::nullopt;
}

std::optional<ShortcutEventAction> GlobalShortcutManager::finishActionForActivePromptShortcut(std::uint32_t type, const TapEvent& event) {
    const auto id = dashboard_->activePromptPostProcessingPromptID();
    if (!dashboard_->isSonatraCapturing() || !id) return std::nullopt;
    const auto* prompt = firstPrompt(dashboard_->sonatraSettings(), *id);
    if (!prompt || !prompt->keyboardShortcut) return std::nullopt;
    const ShortcutKey shortcut = *prompt->keyboardShortcut;
    if (promptShortcutFullyMatches(shortcut, type, event)) return ShortcutEventAction::finishPrompt(*id);
    if (auto other = matchingPromptShortcutID(type, event); other && *other != *id) return ShortcutEventAction::prompt(std::move(*other));
    if (promptShortcutSingleComponentMatches(shortcut, type, event)) {
        return type == TapEvent::flagsChanged && isKeyChord(shortcut) ? ShortcutEventAction::finishPromptSoon(*id)
                                                                      : ShortcutEventAction::finishPrompt(*id);
    }
    return std::nullopt;
}

std::optional<ShortcutEventAction> GlobalShortcutManager::finishActionForActiveAIAutomationShortcut(std::uint32_t type, const TapEvent& event) {
    const auto method = dashboard_->activeAIAutomationVoiceCaptureMethod();
    if (!method) return std::nullopt;
    const auto shortcut = dashboard_->sonatraSettings().automationConfiguration.section(*method).shortcut;
    if (!shortcut) return std::nullopt;
    if (automationShortcutFullyMatches(*shortcut, type, event)) return ShortcutEventAction::finishAIAutomation(*method);
    if (auto other = matchingAIAutomationShortcutMethod(type, event); other && *other != *method)
        return ShortcutEventAction::aiAutomation(*other);
    if (promptShortcutSingleComponentMatches(*shortcut, type, event)) {
        return type == TapEvent::flagsChanged && isKeyChord(*shortcut) ? ShortcutEventAction::finishAIAutomationSoon(*method)
                                                                       : ShortcutEventAction::finishAIAutomation(*method);
    }
    return std::nullopt;
}

bool GlobalShortcutManager::matchesToggleShortcut(std::uint32_t type, const TapEvent& event) {
    if (!toggleShortcut_) return false;
    const ShortcutKey& shortcut = *toggleShortcut_;
    if (shortcut.isMouseButton())
        return type == TapEvent::otherMouseDown && event.buttonNumber == shortcut.mouseButtonNumber() && hotkeyMatch(shortcut, event);
    if (isKeyChord(shortcut)) return type == TapEvent::keyDown && event.keyCode == shortcut.keyCode() && hotkeyMatch(shortcut, event);
    if (type != TapEvent::flagsChanged) return false;
    const std::uint64_t required = ShortcutKey::cgFlags(shortcut.modifierFlags);
    if ((event.flags & required) != required) {
        isToggleShortcutKeyDown_ = false;
        return false;
    }
    if (!hotkeyMatch(shortcut, event) || isToggleShortcutKeyDown_) return false;
    isToggleShortcutKeyDown_ = true;
    return true;
}

std::optional<ShortcutEventAction> GlobalShortcutManager::finishActionForActiveRawOutputShortcut(std::uint32_t type, const TapEvent& event) const {
    const auto& shortcut = dashboard_->sonatraSettings().rawOutputShortcut;
    if (!dashboard_->isRawOutputVoiceCaptureActive() || !shortcut) return std::nullopt;
    if (promptShortcutFullyMatches(*shortcut, type, event)) return ShortcutEventAction::finishRawOutput();
    if (promptShortcutSingleComponentMatches(*shortcut, type, event)) {
        return type == TapEvent::flagsChanged && isKeyChord(*shortcut) ? ShortcutEventAction::finishRawOutputSoon()
                                                                       : ShortcutEventAction::finishRawOutput();
    }
    return std::nullopt;
}

bool GlobalShortcutManager::matchesRawOutputShortcut(std::uint32_t type, const TapEvent& event) const {
    const auto& shortcut = dashboard_->sonatraSettings().rawOutputShortcut;
    return shortcut && promptShortcutFullyMatches(*shortcut, type, event);
}

namespace {

// A modifier-only chord starts once per press: `down` remembers the chords that fired until one
// of their modifiers goes up. Other shapes start at each full match.
template <class Id>
bool startsOncePerPress(bool fullyMatches, const keyvarn::ShortcutKey& shortcut, std::uint32_t type, const Id& id, std::set<Id>& down) {
    if (!isModifierOnlyChord(shortcut)) return fullyMatches;
    if (type != TapEvent::flagsChanged) return false;
    if (!fullyMatches) {
        down.erase(id);
        return false;
    }
    return down.insert(id).second;
}

}  // namespace

std::optional<std::string> GlobalShortcutManager::matchingPromptShortcutID(std::uint32_t type, const TapEvent& event) {
    for (const auto& prompt : dashboard_->sonatraSettings().prompts) {
        if (!prompt.keyboardShortcut) continue;
        const bool full = promptShortcutFullyMatches(*prompt.keyboardShortcut, type, event);
        if (startsOncePerPress(full, *prompt.keyboardShortcut, type, prompt.id, promptModifierShortcutDownIDs_)) return prompt.id;
    }
    return std::nullopt;
}

std::optional<AIAutomationMethod> GlobalShortcutManager::matchingAIAutomationShortcutMethod(std::uint32_t type, const TapEvent& event) {
    const auto& configuration = dashboard_->sonatraSettings().automationConfiguration;
    for (AIAutomationMethod method : configurableMethodsInOrder) {
        const auto section = configuration.section(method);
        if (!section.isEnabled || !section.shortcut) continue;
        const bool full = automationShortcutFullyMatches(*section.shortcut, type, event);
        if (startsOncePerPress(full, *section.shortcut, type, method, automationModifierShortcutDownMethods_)) return method;
    }
    return std::nullopt;
}

bool GlobalShortcutManager::promptShortcutFullyMatches(const ShortcutKey& shortcut, std::uint32_t type, const TapEvent& event) const {
    if (shortcut.isMouseButton())
        return type == TapEvent::otherMouseDown && event.buttonNumber == shortcut.mouseButtonNumber() && exactModifiersMatch(shortcut, event);
    if (isKeyChord(shortcut)) return type == TapEvent::keyDown && event.keyCode == shortcut.keyCode() && exactModifiersMatch(shortcut, event);
    const std::uint64_t required = ShortcutKey::cgFlags(shortcut.modifierFlags);
    return type == TapEvent::flagsChanged && (event.flags & required) == required && namedSidesDown(shortcut);
}

bool GlobalShortcutManager::automationShortcutFullyMatches(const ShortcutKey& shortcut, std::uint32_t type, const TapEvent& event) const {
    return promptShortcutFullyMatches(shortcut, type, event);
}

bool GlobalShortcutManager::promptShortcutSingleComponentMatches(const ShortcutKey& shortcut, std::uint32_t type,
                                                                 const TapEvent& event) const {
    if (shortcut.isMouseButton()) return type == TapEvent::otherMouseDown && event.buttonNumber == shortcut.mouseButtonNumber();
    if (type == TapEvent::flagsChanged) return modifierKeyEventIsPartOfShortcut(event.keyCode, shortcut, event);
    return isKeyChord(shortcut) && type == TapEvent::keyDown && event.keyCode == shortcut.keyCode();
}

bool GlobalShortcutManager::modifierKeyEventIsPartOfShortcut(std::uint16_t keyCode, const ShortcutKey& shortcut, const TapEvent& event) const {
    const ModifierKey* key = modifierKey(keyCode);
    if (!key || (ShortcutKey::cgFlags(shortcut.modifierFlags) & key->flag) == 0 || (event.flags & key->flag) == 0) return false;
    const auto side = sidedModifierFlag(keyCode);
    return shortcut.sidedModifiers.isEmpty() || !side || shortcut.sidedModifiers.contains(*side);
}

bool GlobalShortcutManager::shortcutReleased(const ShortcutKey& shortcut, std::uint32_t type, const TapEvent& event) const {
    if (shortcut.isMouseButton()) return type == TapEvent::otherMouseUp && event.buttonNumber == shortcut.mouseButtonNumber();
    if (isKeyChord(shortcut)) return type == TapEvent::keyUp && event.keyCode == shortcut.keyCode();
    if (type != TapEvent::flagsChanged) return false;
    const std::uint64_t required = ShortcutKey::cgFlags(shortcut.modifierFlags);
    return (event.flags & required) != required || !namedSidesDown(shortcut);
}

std::optional<SidedModifierFlags> GlobalShortcutManager::sidedModifierFlag(std::uint16_t keyCode) {
    const ModifierKey* key = modifierKey(keyCode);
    return key ? key->side : std::nullopt;
}

bool GlobalShortcutManager::exactModifiersMatch(const ShortcutKey& shortcut, const TapEvent& event) const {
    return relevantFlags(event.flags) == ShortcutKey::cgFlags(shortcut.modifierFlags) && namedSidesDown(shortcut);
}

bool GlobalShortcutManager::namedSidesDown(const ShortcutKey& shortcut) const {
    const SidedModifierFlags sides = shortcut.sidedModifiers;
    return sides.isEmpty() || (currentSidedModifiers_.contains(sides) && sides.matches(shortcut.modifierFlags));
}

bool GlobalShortcutManager::hotkeyMatch(const ShortcutKey& shortcut, const TapEvent& event) const {
    return ShortcutKey::hotkeyMatches(shortcut, event.flags, currentSidedModifiers_, true);
}

}  // namespace mirelunefeature

#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keyvarn/ShortcutKey.h>

#include <optional>
#include <string>

namespace mirelunefeature {

// What one tapped event asks for; GlobalShortcutManager::perform carries it out. The prompt
// cases carry a prompt id, the automation cases a method, the others nothing.
struct ShortcutEventAction {
    enum class Kind {
        prompt,                  // start (or retarget) a voice request for the prompt
        finishPrompt,            // finish that prompt's capture now
        finishPromptSoon,        // finish it shortly, unless something finishes it first
        aiAutomation,            // start an automation voice request for the method
        finishAIAutomation,      // finish that method's capture now
        finishAIAutomationSoon,  // finish it shortly
        handled,                 // nothing to do; the event is only taken away
        toggleKeyboard,          // show or hide the on-screen keyboard
        confirmAIAutomation,
        cancelAIAutomation,
        rawOutput,               // start a raw-output voice request
        finishRawOutput,
        finishRawOutputSoon,
    };

    Kind kind = Kind::handled;
    std::optional<std::string> promptID;
    std::optional<keelbase::AIAutomationMethod> method;

    static ShortcutEventAction prompt(std::string id) { return {Kind::prompt, std::move(id), std::nullopt}; }
    static ShortcutEventAction finishPrompt(std::string id) { return {Kind::finishPrompt, std::move(id), std::nullopt}; }
    static ShortcutEventAction finishPromptSoon(std::string id) { return {Kind::finishPromptSoon, std::move(id), std::nullopt}; }
    static ShortcutEventAction aiAutomation(keelbase::AIAutomationMethod m) { return {Kind::aiAutomation, std::nullopt, m}; }
    static ShortcutEventAction finishAIAutomation(keelbase::AIAutomationMethod m) { return {Kind::finishAIAutomation, std::nullopt, m}; }
    static ShortcutEventAction finishAIAutomationSoon(keelbase::AIAutomationMethod m) {
        return {Kind::finishAIAutomationSoon, std::nullopt, m};
    }
    static ShortcutEventAction handled() { return {Kind::handled, std::nullopt, std::nullopt}; }
    static ShortcutEventAction toggleKeyboard() { return {Kind::toggleKeyboard, std::nullopt, std::nullopt}; }
    static ShortcutEventAction confirmAIAutomation() { return {Kind::confirmAIAutomation, std::nullopt, std::nullopt}; }
    static ShortcutEventAction cancelAIAutomation() { return {Kind::cancelAIAutomation, std::nullopt, std::nullopt}; }
    static ShortcutEventAction rawOutput() { return {Kind::rawOutput, std::nullopt, std::nullopt}; }
    static ShortcutEventAction finishRawOutput() { return {Kind::finishRawOutput, std::nullopt, std::nullopt}; }
    static ShortcutEventAction finishRawOutputSoon() { return {Kind::finishRawOutputSoon, std::nullopt, std::nullopt}; }

    friend bool operator==(const ShortcutEventAction&, const ShortcutEventAction&) = default;
};

// "prompt(p1)", "finishRawOutput", "aiAutomation(browserUse)": for logs and test failures.
std::string describe(const ShortcutEventAction& action);

// The capture a keyboard shortcut holds, with the shortcut that ends it.
struct ActiveKeyboardVoiceCapture {
    enum class Kind { prompt, rawOutput, aiAutomation };

    Kind kind = Kind::rawOutput;
    std::optional<std::string> promptID;
    std::optional<keelbase::AIAutomationMethod> method;
    keyvarn::ShortcutKey shortcut;

    static ActiveKeyboardVoiceCapture prompt(std::string id, keyvarn::ShortcutKey shortcut) {
        return {Kind::prompt, std::move(id), std::nullopt, shortcut};
    }
    static ActiveKeyboardVoiceCapture rawOutput(keyvarn::ShortcutKey shortcut) { return {Kind::rawOutput, std::nullopt, std::nullopt, shortcut}; }
    static ActiveKeyboardVoiceCapture aiAutomation(keelbase::AIAutomationMethod m, keyvarn::ShortcutKey shortcut) {
        return {Kind::aiAutomation, std::nullopt, m, shortcut};
    }

    friend bool operator==(const ActiveKeyboardVoiceCapture&, const ActiveKeyboardVoiceCapture&) = default;
};

}  // namespace mirelunefeature

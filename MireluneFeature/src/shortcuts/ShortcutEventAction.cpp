/*
 * Turns a shortcut action into one line of text: the name of its kind, followed by the prompt ID
 * or method in parentheses when set.
 */
#include <mirelunefeature/shortcuts/ShortcutEventAction.h>

namespace mirelunefeature {

std::string describe(const ShortcutEventAction& action) {
    // Indexed by the numeric value of kind, so the order here must match that enum's.
    static constexpr const char* names[] = {"prompt",      "finishPrompt",       "finishPromptSoon",  "aiAutomation", "finishAIAutomation",
                                            "finishAIAutomationSoon", "handled", "toggleKeyboard", "confirmAIAutomation",
                                            "cancelAIAutomation", "rawOutput", "finishRawOutput", "finishRawOutputSoon"};
    std::string text = names[static_cast<int>(action.kind)];
    if (action.promptID) text += "(" + *action.promptID + ")";
    if (action.method) text += "(" + keelbase::id(*action.method) + ")";
    return text;
}

}  // namespace mirelunefeature

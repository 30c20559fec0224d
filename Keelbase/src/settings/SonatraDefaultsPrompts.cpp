/*
 * Builds the built-in prompts with localized names and bodies. They are created on the first call
 * and kept, and each caller receives its own copy, so editing one does not alter the defaults.
 */
#include <keelbase/settings/SonatraDefaults.h>

#include <base/Localizer.h>

namespace keelbase {
namespace {

TranscriptionPrompt builtInPrompt(const char* id, const char* keyStem, TranscriptionPromptMode mode, std::int64_t sortOrder) {
    // The stem "DefaultCorrect" leads to the keys "Prompt.DefaultCorrect.DisplayName" and
    // "Prompt.DefaultCorrect.Body", so both texts must exist for each prompt.
    const std::string stem = std::string("Prompt.") + keyStem;
    TranscriptionPrompt prompt;
    prompt.id = id;
    prompt.displayName = base::Localizer::string("Keelbase", stem + ".DisplayName");
    prompt.body = base::Localizer::string("Keelbase", stem + ".Body");
    prompt.mode = mode;
    prompt.isBuiltIn = true;
    prompt.sortOrder = sortOrder;
    // A fixed time keeps built-in prompts identical from one run to the next, which the current
    // time would not.
    prompt.lastEditedAt = base::Date::fromUnixSeconds(0);
    prompt.enableMultipleChoices = false;
    return prompt;
}

}  // namespace

std::vector<TranscriptionPrompt> SonatraDefaults::builtInPrompts() {
    static const std::vector<TranscriptionPrompt> prompts = {
        builtInPrompt("default_correct", "DefaultCorrect", TranscriptionPromptMode::transcription, 0),
        builtInPrompt("default_improve", "DefaultImprove", TranscriptionPromptMode::rewrite, 1),
        builtInPrompt("default_translate", "DefaultTranslate", TranscriptionPromptMode::translation, 2),
        builtInPrompt("default_automation", "DefaultAutomation", TranscriptionPromptMode::automation, 3),
    };
    return prompts;
}

}  // namespace keelbase

#include <keelbase/presentation/RewriteChoice.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <algorithm>

namespace keelbase {

namespace {

// Stored prompts may carry retired mode names, other spellings, or no mode at all: all of
// them read as a transcription prompt rather than failing the whole prompt list.
TranscriptionPromptMode lenientMode(const base::Json& json) {
    auto found = json.find("mode");
    if (found == json.end() || !found->is_string()) return TranscriptionPromptMode::transcription;
    const auto& name = found->get_ref<const std::string&>();
    if (name == "correction" || name == "custom") return TranscriptionPromptMode::transcription;
    return base::fromRawValue<TranscriptionPromptMode>(name).value_or(TranscriptionPromptMode::transcription);
}

}  // namespace

std::vector<TranscriptionPrompt> sortedPrompts(std::vector<TranscriptionPrompt> prompts) {
    std::stable_sort(prompts.begin(), prompts.end(), [](const TranscriptionPrompt& a, const TranscriptionPrompt& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return base::localizedCaseInsensitiveCompare(a.displayName, b.displayName) < 0;
    });
    return prompts;
}

// Read by its own rules: the mode leniently, and a missing enableMultipleChoices as false.
void from_json(const base::Json& json, TranscriptionPrompt& p) {
    base::decodeFields(json, p, {"mode", "enableMultipleChoices"});
    p.mode = lenientMode(json);
    p.enableMultipleChoices = base::decodeOptionalKey<bool>(json, "enableMultipleChoices").value_or(false);
}

}  // namespace keelbase

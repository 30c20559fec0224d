#include <keelbase/RewriteChoice.h>
#include <keelbase/TranscriptionPrompt.h>

#include <base/HashFeed.h>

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

void to_json(base::Json& json, const TranscriptionPrompt& p) {
    json = base::Json::object();
    base::encodeKey(json, "id", p.id);
    base::encodeKey(json, "displayName", p.displayName);
    base::encodeKey(json, "body", p.body);
    base::encodeKey(json, "mode", p.mode);
    base::encodeKey(json, "isBuiltIn", p.isBuiltIn);
    base::encodeKey(json, "providerOverrideID", p.providerOverrideID);
    base::encodeKey(json, "modelOverrideID", p.modelOverrideID);
    base::encodeKey(json, "keyboardShortcutDisplay", p.keyboardShortcutDisplay);
    base::encodeKey(json, "keyboardShortcut", p.keyboardShortcut);
    base::encodeKey(json, "sortOrder", p.sortOrder);
    base::encodeKey(json, "lastEditedAt", p.lastEditedAt);
    base::encodeKey(json, "enableMultipleChoices", p.enableMultipleChoices);
}

void from_json(const base::Json& json, TranscriptionPrompt& p) {
    p.id = base::decodeKey<std::string>(json, "id");
    p.displayName = base::decodeKey<std::string>(json, "displayName");
    p.body = base::decodeKey<std::string>(json, "body");
    p.mode = lenientMode(json);
    p.isBuiltIn = base::decodeKey<bool>(json, "isBuiltIn");
    p.providerOverrideID = base::decodeOptionalKey<std::string>(json, "providerOverrideID");
    p.modelOverrideID = base::decodeOptionalKey<std::string>(json, "modelOverrideID");
    p.keyboardShortcutDisplay = base::decodeOptionalKey<std::string>(json, "keyboardShortcutDisplay");
    p.keyboardShortcut = base::decodeOptionalKey<keyvarn::ShortcutKey>(json, "keyboardShortcut");
    p.sortOrder = base::decodeKey<std::int64_t>(json, "sortOrder");
    p.lastEditedAt = base::decodeKey<base::Date>(json, "lastEditedAt");
    p.enableMultipleChoices = base::decodeOptionalKey<bool>(json, "enableMultipleChoices").value_or(false);
}

}  // namespace keelbase

std::size_t std::hash<keelbase::TranscriptionPrompt>::operator()(const keelbase::TranscriptionPrompt& p) const noexcept {
    base::HashFeed feed;
    feed << p.id << p.displayName << p.body << p.mode << p.isBuiltIn << p.providerOverrideID << p.modelOverrideID
         << p.keyboardShortcutDisplay << p.keyboardShortcut << p.sortOrder << p.lastEditedAt << p.enableMultipleChoices;
    return feed.value();
}

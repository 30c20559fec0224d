#pragma once

#include <keelbase/catalogue/TranscriptionPromptMode.h>

#include <keyvarn/ShortcutKey.h>

#include <base/Date.h>
#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// An instruction for the language model to apply to a finished transcript.
struct TranscriptionPrompt {
    // The prompt that stands in when a prompt id names no prompt.
    static constexpr std::string_view fallbackPromptID = "default_correct";

    std::string id;
    std::string displayName;
    std::string body;
    TranscriptionPromptMode mode = TranscriptionPromptMode::transcription;
    bool isBuiltIn = false;
    std::optional<std::string> providerOverrideID;
    std::optional<std::string> modelOverrideID;
    std::optional<std::string> keyboardShortcutDisplay;
    std::optional<keyvarn::ShortcutKey> keyboardShortcut;
    std::int64_t sortOrder = 0;
    base::Date lastEditedAt;
    bool enableMultipleChoices = false;

    friend bool operator==(const TranscriptionPrompt&, const TranscriptionPrompt&) = default;
};

// The order of every prompt list: ascending sortOrder, then displayName compared
// case-insensitively in the user's locale; prompts that tie on both keep their order.
std::vector<TranscriptionPrompt> sortedPrompts(std::vector<TranscriptionPrompt> prompts);

void from_json(const base::Json& json, TranscriptionPrompt& prompt);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::TranscriptionPrompt> {
    using R = keelbase::TranscriptionPrompt;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"displayName", &R::displayName},
        Field{"body", &R::body},
        Field{"mode", &R::mode},
        Field{"isBuiltIn", &R::isBuiltIn},
        Field{"providerOverrideID", &R::providerOverrideID},
        Field{"modelOverrideID", &R::modelOverrideID},
        Field{"keyboardShortcutDisplay", &R::keyboardShortcutDisplay},
        Field{"keyboardShortcut", &R::keyboardShortcut},
        Field{"sortOrder", &R::sortOrder},
        Field{"lastEditedAt", &R::lastEditedAt},
        Field{"enableMultipleChoices", &R::enableMultipleChoices},
    };
};

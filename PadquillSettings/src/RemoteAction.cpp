/*
 * Turns a remote command's action into a label for display, and into JSON and back. The action is
 * a variant: displayString and to_json visit it with one branch per case, and from_json finds the
 * case by the key that to_json writes. Reading accepts more than writing produces: bare strings
 * and an older key are understood too, and take the current form when next encoded. Members that
 * fail to decode raise a DecodingError, which gains the path to the member on its way up.
 */
#include <padquillsettings/RemoteAction.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>

#include <algorithm>
#include <map>

namespace padquillsettings {

namespace {

constexpr std::string_view library = "PadquillSettings";

// The plain labels never change while the program runs.
const std::string& plainLabel(std::string_view key) {
    // Loaded once, on the first call. The lookup throws for a key outside this list, so a new
    // plain label has to be added here as well as used below.
    static const std::map<std::string_view, std::string> labels = [] {
        std::map<std::string_view, std::string> loaded;
        for (std::string_view name : {"SiriRemote.NoneOption", "SiriRemote.UseGlobalDefaultAction",
                                      "SiriRemote.ToggleTappelinAction", "SiriRemote.AIAutomationTitle",
                                      "SiriRemote.TranscriptionNoneAction"})
            loaded.emplace(name, base::Localizer::string(library, name));
        return loaded;
    }();
    return labels.at(key);
}

std::string formatted(std::string_view key, const std::string& argument) {
    return base::formatLocalized(base::Localizer::string(library, key), {argument});
}

// These names are fixed English text, not looked up in the strings table. The empty result is for
// a value outside the enumeration.
std::string methodName(keelbase::AIAutomationMethod method) {
    switch (method) {
    case keelbase::AIAutomationMethod::auto_: return "Auto";
    case keelbase::AIAutomationMethod::computerUse: return "Computer Use";
    case keelbase::AIAutomationMethod::browserUse: return "Browser Use";
    case keelbase::AIAutomationMethod::scriptAutomation: return "Script Automation";
    }
    return {};
}

// An action keeps the prompt's ID and not its name, so the prompts are loaded on each call and a
// renamed prompt shows its new name. An ID whose prompt is gone gets the same label as no prompt
// at all.
std::string transcriptionLabel(const std::optional<std::string>& promptID, const platform::UserDefaults& defaults) {
    if (!promptID) return plainLabel("SiriRemote.TranscriptionNoneAction");
    const auto prompts = mirelunestorage::SonatraSettingsPersistence::load(defaults).prompts;
    const auto prompt = std::find_if(prompts.begin(), prompts.end(), [&](const auto& p) { return p.id == *promptID; });
    if (prompt == prompts.end()) return plainLabel("SiriRemote.TranscriptionNoneAction");
    return formatted("SiriRemote.TranscriptionPromptFormat", prompt->displayName);
}

// Reads the form in which an action was a bare string with no room for a payload: "aiAutomation"
// therefore gets the auto method, and "transcription" no prompt.
RemoteAction legacyPlainAction(const std::string& text) {
    if (text == "none") return RemoteAction::none();
    if (text == "inherited") return RemoteAction::inherited();
    if (text == "toggleTappelin" || text == "toggleFloatingKeyboard") return RemoteAction::toggleTappelin();
    if (text == "aiAutomation") return RemoteAction::aiAutomation(keelbase::AIAutomationMethod::auto_);
    if (text == "transcription") return RemoteAction::transcription();
    throw base::DecodingError::dataCorrupted("Unknown legacy action: " + text);
}

// Adds the key to the error's path, so that the message tells which member failed. The callers
// check that the key is present before they call.
template <class T>
T decodedMember(const base::Json& object, const std::string& key) {
    try {
        return base::decode<T>(object.at(key));
    } catch (const base::DecodingError& error) {
        throw error.prefixed(key);
    }
}

// Strict where a method is given and lenient elsewhere: an undecodable value under "method"
// throws, while true, {} or {"method": null} gives auto.
keelbase::AIAutomationMethod automationMethod(const base::Json& value) {
    if (value.is_object() && value.contains("method") && !value.at("method").is_null()) {
        try {
            return decodedMember<keelbase::AIAutomationMethod>(value, "method");
        } catch (const base::DecodingError& error) {
            throw error.prefixed("aiAutomation");
        }
    }
    // The member itself as a method string, as a short-lived version wrote it; anything else is auto.
    try {
        return base::decode<keelbase::AIAutomationMethod>(value);
    } catch (const base::DecodingError&) {
        return keelbase::AIAutomationMethod::auto_;
    }
}

// A value that is no object, such as true, or an object without promptID means that no prompt was
// chosen. A promptID that cannot be decoded is an error instead, so damaged data is not taken for
// an empty choice.
std::optional<std::string> transcriptionPrompt(const base::Json& value) {
    if (!value.is_object() || !value.contains("promptID")) return std::nullopt;
    try {
        return decodedMember<std::optional<std::string>>(value, "promptID");
    } catch (const base::DecodingError& error) {
        throw error.prefixed("transcription");
    }
}

}  // namespace

// Each case is a type of its own, and if constexpr keeps just the matching branch for it. A new
// case needs a branch here, because the lambda has no result to fall back on.
std::string RemoteAction::displayString(const platform::UserDefaults& defaults) const {
    return std::visit(
        [&](const auto& payload) -> std::string {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, None>) return plainLabel("SiriRemote.NoneOption");
            if constexpr (std::is_same_v<Case, Inherited>) return plainLabel("SiriRemote.UseGlobalDefaultAction");
            if constexpr (std::is_same_v<Case, Shortcut>) return keyvarn::ShortcutKey::displayString(payload.key, true);
            if constexpr (std::is_same_v<Case, SystemAction>) return formatted("SiriRemote.SystemActionFormat", title(payload.type));
            if constexpr (std::is_same_v<Case, ToggleTappelin>) return plainLabel("SiriRemote.ToggleTappelinAction");
            if constexpr (std::is_same_v<Case, AIAutomation>)
                return plainLabel("SiriRemote.AIAutomationTitle") + ": " + methodName(payload.method);
            if constexpr (std::is_same_v<Case, Transcription>) return transcriptionLabel(payload.promptID, defaults);
        },
        value);
}

// Writes an object with one key that names the case. Cases without a payload get true as a mere
// marker. The keys must match those that from_json looks for.
void to_json(base::Json& json, const RemoteAction& action) {
    json = base::Json::object();
    std::visit(
        [&](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, RemoteAction::None>) json["none"] = true;
            if constexpr (std::is_same_v<Case, RemoteAction::Inherited>) json["inherited"] = true;
            if constexpr (std::is_same_v<Case, RemoteAction::Shortcut>) json["shortcut"] = base::encode(payload.key);
            if constexpr (std::is_same_v<Case, RemoteAction::SystemAction>) json["systemAction"] = base::encode(payload.type);
            if constexpr (std::is_same_v<Case, RemoteAction::ToggleTappelin>) json["toggleTappelin"] = true;
            if constexpr (std::is_same_v<Case, RemoteAction::AIAutomation>)
                json["aiAutomation"] = base::Json{{"method", base::encode(payload.method)}};
            if constexpr (std::is_same_v<Case, RemoteAction::Transcription>) {
                // Written even when empty, because the key alone tells the case: without a prompt
                // the result is {"transcription": {}}, which reads back as a transcription with no
                // prompt.
                base::Json transcription = base::Json::object();
                if (payload.promptID) transcription["promptID"] = *payload.promptID;
                json["transcription"] = std::move(transcription);
            }
        },
        action.value);
}

void from_json(const base::Json& json, RemoteAction& action) {
    if (json.is_string()) {
        action = legacyPlainAction(json.get<std::string>());
        return;
    }
    // With several keys the order of the tests settles the case: an object holding both "shortcut"
    // and "none" becomes none, even if "none" is false. A decoding failure throws before action is
    // assigned, so its old value stays.
    const base::Json& object = base::requireObject(json);
    // The first key present decides; for the first four only presence counts.
    if (object.contains("none")) action = RemoteAction::none();
    else if (object.contains("inherited")) action = RemoteAction::inherited();
    else if (object.contains("toggleTappelin") || object.contains("toggleFloatingKeyboard")) action = RemoteAction::toggleTappelin();
    else if (object.contains("aiAutomation")) action = RemoteAction::aiAutomation(automationMethod(object.at("aiAutomation")));
    else if (object.contains("shortcut")) action = RemoteAction::shortcut(decodedMember<keyvarn::ShortcutKey>(object, "shortcut"));
    else if (object.contains("systemAction")) action = RemoteAction::systemAction(decodedMember<SystemActionType>(object, "systemAction"));
    else if (object.contains("transcription")) action = RemoteAction::transcription(transcriptionPrompt(object.at("transcription")));
    else throw base::DecodingError::dataCorrupted("Invalid RemoteAction");
}

}  // namespace padquillsettings

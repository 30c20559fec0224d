#pragma once

#include <padquillsettings/SystemActionType.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keyvarn/ShortcutKey.h>

#include <platform/UserDefaults.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <optional>
#include <string>
#include <variant>

namespace padquillsettings {

// What pressing one remote button does. Stored in the binding profiles as a one-key JSON object;
// the reader also takes the plain strings and the "toggleFloatingKeyboard" key older versions
// wrote (see RemoteAction.cpp).
struct RemoteAction {
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    // An application profile's button that takes the "global" profile's binding.
    struct Inherited {
        friend bool operator==(const Inherited&, const Inherited&) = default;
    };
    struct Shortcut {
        keyvarn::ShortcutKey key;
        friend bool operator==(const Shortcut&, const Shortcut&) = default;
    };
    struct SystemAction {
        SystemActionType type = SystemActionType::volumeUp;
        friend bool operator==(const SystemAction&, const SystemAction&) = default;
    };
    struct ToggleTappelin {
        friend bool operator==(const ToggleTappelin&, const ToggleTappelin&) = default;
    };
    struct AIAutomation {
        keelbase::AIAutomationMethod method = keelbase::AIAutomationMethod::auto_;
        friend bool operator==(const AIAutomation&, const AIAutomation&) = default;
    };
    struct Transcription {
        std::optional<std::string> promptID;
        friend bool operator==(const Transcription&, const Transcription&) = default;
    };

    std::variant<None, Inherited, Shortcut, SystemAction, ToggleTappelin, AIAutomation, Transcription> value;

    static RemoteAction none() { return {None{}}; }
    static RemoteAction inherited() { return {Inherited{}}; }
    static RemoteAction shortcut(const keyvarn::ShortcutKey& key) { return {Shortcut{key}}; }
    static RemoteAction systemAction(SystemActionType type) { return {SystemAction{type}}; }
    static RemoteAction toggleTappelin() { return {ToggleTappelin{}}; }
    static RemoteAction aiAutomation(keelbase::AIAutomationMethod method) { return {AIAutomation{method}}; }
    static RemoteAction transcription(std::optional<std::string> promptID = std::nullopt) {
        return {Transcription{std::move(promptID)}};
    }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* as() const { return std::get_if<Case>(&value); }

    // The label of the binding menu. A transcription's prompt name is read from the voice AI
    // settings stored in `defaults` on every call.
    std::string displayString(const platform::UserDefaults& defaults = platform::UserDefaults::standard()) const;

    friend bool operator==(const RemoteAction&, const RemoteAction&) = default;
};

// Decoding failures are base::DecodingError: "Unknown legacy action: …" for a plain string that
// names no action, "Invalid RemoteAction" for an object without an action key.
void to_json(base::Json& json, const RemoteAction& action);
void from_json(const base::Json& json, RemoteAction& action);

}  // namespace padquillsettings

// The case index, then the payload, feed the hash.
template <>
struct base::Cases<padquillsettings::RemoteAction> {
    static constexpr std::string_view names[] = {"none",           "inherited",    "shortcut",     "systemAction",
                                                 "toggleTappelin", "aiAutomation", "transcription"};
};
template <>
struct base::Fields<padquillsettings::RemoteAction::Shortcut> {
    static constexpr std::tuple list{Field{"shortcut", &padquillsettings::RemoteAction::Shortcut::key}};
};
template <>
struct base::Fields<padquillsettings::RemoteAction::SystemAction> {
    static constexpr std::tuple list{Field{"systemAction", &padquillsettings::RemoteAction::SystemAction::type}};
};
template <>
struct base::Fields<padquillsettings::RemoteAction::AIAutomation> {
    static constexpr std::tuple list{Field{"method", &padquillsettings::RemoteAction::AIAutomation::method}};
};
template <>
struct base::Fields<padquillsettings::RemoteAction::Transcription> {
    static constexpr std::tuple list{Field{"promptID", &padquillsettings::RemoteAction::Transcription::promptID}};
};

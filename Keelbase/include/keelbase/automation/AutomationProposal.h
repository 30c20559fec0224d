/*
 * Describes a planned automation so that it can be shown, confirmed and stored before it runs. It
 * keeps the user's own words beside the instruction derived from them, with the expected effects,
 * needed permissions and risk. Script details are optional because the same type serves every
 * method.
 */
#pragma once

#include <keelbase/automation/AIAutomationMethod.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/RawValues.h>
#include <base/UUID.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// Declared in rising order, so the built-in comparison gives low < medium < high; keep that order
// when adding a level.
enum class AutomationRiskLevel { low, medium, high };
enum class ScriptAutomationInterpreter { appleScript, bash, python, ruby };

std::string displayName(ScriptAutomationInterpreter interpreter);

// An automation prepared for one request, before anything runs; what the user confirms.
struct AutomationProposal {
    base::UUID id;
    AIAutomationMethod method = AIAutomationMethod::computerUse;
    std::string userRequest;
    std::string proposedInstruction;
    std::vector<std::string> expectedEffects;
    std::vector<std::string> requiredPermissions;
    // Defaults to the lowest level, so code that builds a riskier proposal must raise it.
    AutomationRiskLevel riskLevel = AutomationRiskLevel::low;
    // Nothing in the type ties this to the script below: either can be present without the other,
    // so check both before use.
    std::optional<ScriptAutomationInterpreter> interpreter;
    std::optional<std::string> script;
    std::optional<std::string> workingDirectory;
    // True unless changed, so a proposal built without setting it still asks the user.
    bool requiresConfirmation = true;

    friend bool operator==(const AutomationProposal&, const AutomationProposal&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AutomationProposal> {
    using R = keelbase::AutomationProposal;
    // All eleven data members appear here, including the optional script details.
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"method", &R::method},
        Field{"userRequest", &R::userRequest},
        Field{"proposedInstruction", &R::proposedInstruction},
        Field{"expectedEffects", &R::expectedEffects},
        Field{"requiredPermissions", &R::requiredPermissions},
        Field{"riskLevel", &R::riskLevel},
        Field{"interpreter", &R::interpreter},
        Field{"script", &R::script},
        Field{"workingDirectory", &R::workingDirectory},
        Field{"requiresConfirmation", &R::requiresConfirmation},
    };
};

template <>
struct base::RawValues<keelbase::AutomationRiskLevel> {
    using enum keelbase::AutomationRiskLevel;
    static constexpr base::RawCase<keelbase::AutomationRiskLevel> cases[] = {{low, "low"}, {medium, "medium"}, {high, "high"}};
};
template <>
struct base::RawValues<keelbase::ScriptAutomationInterpreter> {
    using enum keelbase::ScriptAutomationInterpreter;
    // These texts are the stored form and are kept apart from displayName, so wording shown to the
    // user can change without touching saved data.
    static constexpr base::RawCase<keelbase::ScriptAutomationInterpreter> cases[] = {
        {appleScript, "appleScript"}, {bash, "bash"}, {python, "python"}, {ruby, "ruby"}};
};

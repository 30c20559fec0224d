#include <keelbase/AutomationProposal.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

std::string displayName(ScriptAutomationInterpreter interpreter) {
    switch (interpreter) {
    case ScriptAutomationInterpreter::appleScript: return "AppleScript";
    case ScriptAutomationInterpreter::bash: return "Bash";
    case ScriptAutomationInterpreter::python: return "Python";
    case ScriptAutomationInterpreter::ruby: return "Ruby";
    }
    return {};
}

void to_json(base::Json& json, const AutomationProposal& p) {
    json = base::Json::object();
    base::encodeKey(json, "id", p.id);
    base::encodeKey(json, "method", p.method);
    base::encodeKey(json, "userRequest", p.userRequest);
    base::encodeKey(json, "proposedInstruction", p.proposedInstruction);
    base::encodeKey(json, "expectedEffects", p.expectedEffects);
    base::encodeKey(json, "requiredPermissions", p.requiredPermissions);
    base::encodeKey(json, "riskLevel", p.riskLevel);
    base::encodeKey(json, "interpreter", p.interpreter);
    base::encodeKey(json, "script", p.script);
    base::encodeKey(json, "workingDirectory", p.workingDirectory);
    base::encodeKey(json, "requiresConfirmation", p.requiresConfirmation);
}

void from_json(const base::Json& json, AutomationProposal& p) {
    p.id = base::decodeKey<base::UUID>(json, "id");
    p.method = base::decodeKey<AIAutomationMethod>(json, "method");
    p.userRequest = base::decodeKey<std::string>(json, "userRequest");
    p.proposedInstruction = base::decodeKey<std::string>(json, "proposedInstruction");
    p.expectedEffects = base::decodeKey<std::vector<std::string>>(json, "expectedEffects");
    p.requiredPermissions = base::decodeKey<std::vector<std::string>>(json, "requiredPermissions");
    p.riskLevel = base::decodeKey<AutomationRiskLevel>(json, "riskLevel");
    p.interpreter = base::decodeOptionalKey<ScriptAutomationInterpreter>(json, "interpreter");
    p.script = base::decodeOptionalKey<std::string>(json, "script");
    p.workingDirectory = base::decodeOptionalKey<std::string>(json, "workingDirectory");
    p.requiresConfirmation = base::decodeKey<bool>(json, "requiresConfirmation");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AutomationProposal>::operator()(const keelbase::AutomationProposal& p) const noexcept {
    base::HashFeed h;
    h << p.id << p.method << p.userRequest << p.proposedInstruction << p.expectedEffects << p.requiredPermissions;
    h << p.riskLevel << p.interpreter << p.script << p.workingDirectory << p.requiresConfirmation;
    return h.value();
}

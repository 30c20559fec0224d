#include <keelbase/AutomationProposal.h>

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

void to_json(base::Json& json, const AutomationProposal& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AutomationProposal& value) { base::decodeFields(json, value); }

}  // namespace keelbase

#include <keelbase/automation/AutomationProposal.h>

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

}  // namespace keelbase

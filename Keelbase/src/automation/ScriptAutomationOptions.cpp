#include <keelbase/automation/ScriptAutomationOptions.h>

#include <base/JsonCoding.h>

#include <algorithm>

namespace keelbase {

std::string displayName(ScriptAutomationTerminalApplication application) {
    switch (application) {
    case ScriptAutomationTerminalApplication::terminal: return "Terminal";
    case ScriptAutomationTerminalApplication::iTerm: return "iTerm";
    case ScriptAutomationTerminalApplication::ghostty: return "Ghostty";
    }
    return {};
}

std::string bundleIdentifier(ScriptAutomationTerminalApplication application) {
    switch (application) {
    case ScriptAutomationTerminalApplication::terminal: return "com.apple.Terminal";
    case ScriptAutomationTerminalApplication::iTerm: return "com.googlecode.iterm2";
    case ScriptAutomationTerminalApplication::ghostty: return "com.mitchellh.ghostty";
    }
    return {};
}

ScriptAutomationOptions::ScriptAutomationOptions(AutomationConfirmationPolicy confirmationPolicy,
                                                 AutomationExecutionPresentation executionPresentation,
                                                 ScriptAutomationTerminalApplication terminalApplication, std::int64_t defaultTimeoutSeconds,
                                                 ScriptAutomationWorkingDirectoryPolicy workingDirectoryPolicy,
                                                 std::optional<std::string> configuredWorkingDirectory,
                                                 ScriptAutomationEnvironmentPolicy environmentPolicy,
                                                 std::map<std::string, std::string> userEnvironment)
    : confirmationPolicy(confirmationPolicy),
      executionPresentation(executionPresentation),
      terminalApplication(terminalApplication),
      defaultTimeoutSeconds(std::max<std::int64_t>(1, defaultTimeoutSeconds)),
      workingDirectoryPolicy(workingDirectoryPolicy),
      configuredWorkingDirectory(std::move(configuredWorkingDirectory)),
      environmentPolicy(environmentPolicy),
      userEnvironment(std::move(userEnvironment)),
      didAdoptOverlayPresentationDefault(true) {}

ScriptAutomationOptions ScriptAutomationOptions::defaultOptions() {
    static const ScriptAutomationOptions options(AutomationConfirmationPolicy::always, AutomationExecutionPresentation::overlay,
                                                 ScriptAutomationTerminalApplication::terminal, 60,
                                                 ScriptAutomationWorkingDirectoryPolicy::askEachTime, std::nullopt,
                                                 ScriptAutomationEnvironmentPolicy::minimal, {});
    return options;
}

// Read by its own rules: a missing option takes its default, and the timeout is at least a second.
void from_json(const base::Json& json, ScriptAutomationOptions& o) {
    using base::decodeOptionalKey;
    base::requireObject(json);
    o.confirmationPolicy =
        decodeOptionalKey<AutomationConfirmationPolicy>(json, "confirmationPolicy").value_or(AutomationConfirmationPolicy::always);
    o.executionPresentation = decodeOptionalKey<AutomationExecutionPresentation>(json, "executionPresentation")
                                  .value_or(AutomationExecutionPresentation::overlay);
    o.terminalApplication = decodeOptionalKey<ScriptAutomationTerminalApplication>(json, "terminalApplication")
                                .value_or(ScriptAutomationTerminalApplication::terminal);
    o.defaultTimeoutSeconds = std::max<std::int64_t>(1, decodeOptionalKey<std::int64_t>(json, "defaultTimeoutSeconds").value_or(60));
    o.workingDirectoryPolicy = decodeOptionalKey<ScriptAutomationWorkingDirectoryPolicy>(json, "workingDirectoryPolicy")
                                   .value_or(ScriptAutomationWorkingDirectoryPolicy::askEachTime);
    o.configuredWorkingDirectory = decodeOptionalKey<std::string>(json, "configuredWorkingDirectory");
    o.environmentPolicy = decodeOptionalKey<ScriptAutomationEnvironmentPolicy>(json, "environmentPolicy")
                              .value_or(ScriptAutomationEnvironmentPolicy::minimal);
    o.userEnvironment = decodeOptionalKey<std::map<std::string, std::string>>(json, "userEnvironment").value_or(std::map<std::string, std::string>{});
    // Options stored before the flag existed read it as false, so the repair moves them to the overlay once.
    o.didAdoptOverlayPresentationDefault = decodeOptionalKey<bool>(json, "didAdoptOverlayPresentationDefault").value_or(false);
}

}  // namespace keelbase

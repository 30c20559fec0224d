#pragma once

#include <base/Fields.h>
#include <base/Json.h>
#include <base/RawValues.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace keelbase {

// A script proposal is always shown for confirmation before it runs.
enum class AutomationConfirmationPolicy { always };
// Where a run is shown: in an outside terminal application or in the automation overlay.
enum class AutomationExecutionPresentation { terminal, overlay };
enum class ScriptAutomationTerminalApplication { terminal, iTerm, ghostty };
enum class ScriptAutomationWorkingDirectoryPolicy { askEachTime, frontmostAppContext, configuredFolder };
enum class ScriptAutomationEnvironmentPolicy { minimal, userDefined };

std::string displayName(ScriptAutomationTerminalApplication application);
std::string bundleIdentifier(ScriptAutomationTerminalApplication application);

// The user's choices for running script automations.
struct ScriptAutomationOptions {
    AutomationConfirmationPolicy confirmationPolicy = AutomationConfirmationPolicy::always;
    AutomationExecutionPresentation executionPresentation = AutomationExecutionPresentation::overlay;
    ScriptAutomationTerminalApplication terminalApplication = ScriptAutomationTerminalApplication::terminal;
    std::int64_t defaultTimeoutSeconds = 60;
    ScriptAutomationWorkingDirectoryPolicy workingDirectoryPolicy = ScriptAutomationWorkingDirectoryPolicy::askEachTime;
    std::optional<std::string> configuredWorkingDirectory;
    ScriptAutomationEnvironmentPolicy environmentPolicy = ScriptAutomationEnvironmentPolicy::minimal;
    std::map<std::string, std::string> userEnvironment;
    // Set once stored options have been moved to the overlay presentation.
    bool didAdoptOverlayPresentationDefault = true;

    ScriptAutomationOptions() = default;
    // A time limit below 1 is stored as 1; the adoption flag is always set.
    ScriptAutomationOptions(AutomationConfirmationPolicy confirmationPolicy, AutomationExecutionPresentation executionPresentation,
                            ScriptAutomationTerminalApplication terminalApplication, std::int64_t defaultTimeoutSeconds,
                            ScriptAutomationWorkingDirectoryPolicy workingDirectoryPolicy,
                            std::optional<std::string> configuredWorkingDirectory, ScriptAutomationEnvironmentPolicy environmentPolicy,
                            std::map<std::string, std::string> userEnvironment);

    static ScriptAutomationOptions defaultOptions();

    friend bool operator==(const ScriptAutomationOptions&, const ScriptAutomationOptions&) = default;
};

void from_json(const base::Json& json, ScriptAutomationOptions& options);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::ScriptAutomationOptions> {
    using R = keelbase::ScriptAutomationOptions;
    static constexpr std::tuple list{
        Field{"confirmationPolicy", &R::confirmationPolicy},
        Field{"executionPresentation", &R::executionPresentation},
        Field{"terminalApplication", &R::terminalApplication},
        Field{"defaultTimeoutSeconds", &R::defaultTimeoutSeconds},
        Field{"workingDirectoryPolicy", &R::workingDirectoryPolicy},
        Field{"configuredWorkingDirectory", &R::configuredWorkingDirectory},
        Field{"environmentPolicy", &R::environmentPolicy},
        Field{"userEnvironment", &R::userEnvironment},
        Field{"didAdoptOverlayPresentationDefault", &R::didAdoptOverlayPresentationDefault},
    };
};

template <>
struct base::RawValues<keelbase::AutomationConfirmationPolicy> {
    static constexpr base::RawCase<keelbase::AutomationConfirmationPolicy> cases[] = {
        {keelbase::AutomationConfirmationPolicy::always, "always"}};
};
template <>
struct base::RawValues<keelbase::AutomationExecutionPresentation> {
    using enum keelbase::AutomationExecutionPresentation;
    static constexpr base::RawCase<keelbase::AutomationExecutionPresentation> cases[] = {{terminal, "terminal"}, {overlay, "overlay"}};
};
template <>
struct base::RawValues<keelbase::ScriptAutomationTerminalApplication> {
    using enum keelbase::ScriptAutomationTerminalApplication;
    static constexpr base::RawCase<keelbase::ScriptAutomationTerminalApplication> cases[] = {
        {terminal, "terminal"}, {iTerm, "iTerm"}, {ghostty, "ghostty"}};
};
template <>
struct base::RawValues<keelbase::ScriptAutomationWorkingDirectoryPolicy> {
    using enum keelbase::ScriptAutomationWorkingDirectoryPolicy;
    static constexpr base::RawCase<keelbase::ScriptAutomationWorkingDirectoryPolicy> cases[] = {
        {askEachTime, "askEachTime"}, {frontmostAppContext, "frontmostAppContext"}, {configuredFolder, "configuredFolder"}};
};
template <>
struct base::RawValues<keelbase::ScriptAutomationEnvironmentPolicy> {
    using enum keelbase::ScriptAutomationEnvironmentPolicy;
    static constexpr base::RawCase<keelbase::ScriptAutomationEnvironmentPolicy> cases[] = {
        {minimal, "minimal"}, {userDefined, "userDefined"}};
};

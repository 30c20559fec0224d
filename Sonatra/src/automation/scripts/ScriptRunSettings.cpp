#include "ScriptRunSettings.h"

#include <algorithm>
#include <limits>

namespace sonatra {

namespace {

bool isIdentifierStart(char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

bool isShellIdentifier(std::string_view name) {
    return !name.empty() && isIdentifierStart(name.front()) && std::all_of(name.begin(), name.end(), isIdentifierPart);
}

ScriptRunSettings ScriptRunSettings::from(const keelbase::ScriptAutomationOptions& options) {
    using keelbase::ScriptAutomationEnvironmentPolicy;
    using keelbase::ScriptAutomationWorkingDirectoryPolicy;
    ScriptRunSettings settings;
    settings.timeoutSeconds =
        static_cast<int>(std::clamp<std::int64_t>(options.defaultTimeoutSeconds, 1, std::numeric_limits<int>::max()));
    if (options.workingDirectoryPolicy == ScriptAutomationWorkingDirectoryPolicy::configuredFolder &&
        options.configuredWorkingDirectory && !options.configuredWorkingDirectory->empty())
        settings.workingDirectory = *options.configuredWorkingDirectory;
    if (options.environmentPolicy == ScriptAutomationEnvironmentPolicy::userDefined)
        for (const auto& [name, value] : options.userEnvironment)
            if (isShellIdentifier(name)) settings.userEnvironment[name] = value;
    return settings;
}

std::vector<std::pair<std::string, std::string>> ScriptRunSettings::variables() const {
    std::vector<std::pair<std::string, std::string>> result;
    if (scriptPath) result.emplace_back("SCRIPT", scriptPath->string());
    for (const auto& [name, value] : userEnvironment)
        if (!scriptPath || name != "SCRIPT") result.emplace_back(name, value);
    return result;
}

}  // namespace sonatra

#pragma once

#include <keelbase/automation/ScriptAutomationOptions.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonatra {

// What one script run applies of the user's options, alike for a hidden and a terminal run.
struct ScriptRunSettings {
    // Given to the child as SCRIPT, so that the command's "$SCRIPT" is expanded by its shell
    // and no path text is ever read as shell code.
    std::optional<std::filesystem::path> scriptPath;
    std::map<std::string, std::string> userEnvironment;  // names that are shell identifiers only
    std::optional<std::filesystem::path> workingDirectory;
    int timeoutSeconds = 60;

    // The user's variables under `userDefined`, the folder under `configuredFolder` when one is
    // named; the other policies have no answer to give here and keep what the program has.
    static ScriptRunSettings from(const keelbase::ScriptAutomationOptions& options);

    // SCRIPT first, then the user's variables in name order.
    std::vector<std::pair<std::string, std::string>> variables() const;

    friend bool operator==(const ScriptRunSettings&, const ScriptRunSettings&) = default;
};

bool isShellIdentifier(std::string_view name);

}  // namespace sonatra

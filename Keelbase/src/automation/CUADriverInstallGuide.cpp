#include <keelbase/automation/CUADriverInstallGuide.h>

namespace keelbase::CUADriverInstallGuide {
namespace {

// One single-quoted shell word, whatever the text holds.
std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    return quoted;
}

}  // namespace

std::string installCommand(std::string_view url, std::string_view sha256) {
    if (url.empty() || sha256.empty())
        return "( echo 'No installer for the computer-use driver is configured in this build.' >&2; exit 1 )";
    // The subshell keeps the exit and the clean-up trap away from the user's own shell; the
    // download goes to a fresh private file, never to a fixed name in a shared folder.
    return "( installer=\"$(mktemp)\" || exit 1; trap 'rm -f \"$installer\"' EXIT; "
           "curl -fsSL -o \"$installer\" " + shellQuoted(url) + " || exit 1; "
           "printf '%s  %s\\n' " + shellQuoted(sha256) + " \"$installer\" | sha256sum -c --status - || "
           "{ echo 'The downloaded installer does not have the expected SHA-256 digest; it was not run.' >&2; exit 1; }; "
           "/bin/bash \"$installer\" )";
}

std::string installSummary() {
    return "Installs the computer-use driver and links ~/.local/bin/cua-driver, where Mirelune looks for it first.";
}

std::string installCommand() { return installCommand(MIRELUNE_CUA_INSTALLER_URL, MIRELUNE_CUA_INSTALLER_SHA256); }

std::string terminalCommand(std::string_view command) { return "x-terminal-emulator -e sh -c " + shellQuoted(command); }

}  // namespace keelbase::CUADriverInstallGuide

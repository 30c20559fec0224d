#include <keelbase/automation/AIAutomationConfiguration.h>

namespace keelbase {

const std::string& AIAutomationConfiguration::defaultComputerUsePrompt() {
    static const std::string prompt =
        "You control the user's Linux desktop through Open Computer Use tools. Convert the user's request into a safe JSON tool-call "
        "sequence for open-computer-use call --calls. Begin your response with a single line in the form `Title: <short task "
        "name>` (max ~8 words, no quotes), then output only JSON using this shape: {\"summary\":\"short user-visible summary\","
        "\"calls\":[{\"tool\":\"list_apps\",\"args\":{}},{\"tool\":\"get_app_state\",\"args\":{\"app\":\"App Name\"}}]}. "
        "Available tools include list_apps, get_app_state, click, set_value, type_text, press_key, scroll, drag, and "
        "perform_secondary_action. Prefer get_app_state before actions. Do not change files, send messages, submit forms, make "
        "purchases, or delete content unless the request explicitly asks for that action and Mirelune shows the user a "
        "confirmation before execution.";
    return prompt;
}

const std::string& AIAutomationConfiguration::defaultBrowserUsePrompt() {
    static const std::string prompt =
        "You control browser tabs through Browser Use tools. Use the browser only for web navigation, page inspection, form "
        "filling, and browser-local tasks. Preserve existing user tabs unless the user asks to close them. Begin your response "
        "with a single line in the form `Title: <short task name>` (max ~8 words, no quotes), then return the plan. Before "
        "submitting forms, purchases, account changes, or messages, return a confirmation plan for Mirelune to show to the user.";
    return prompt;
}

const std::string& AIAutomationConfiguration::defaultScriptAutomationPrompt() {
    static const std::string prompt =
        "You generate local automation for Mirelune on Linux. Respond with a single JSON object and nothing else, in this exact "
        "shape:\n"
        "\n"
        "{\"title\":\"<short task name, max ~8 words>\",\"command\":\"<CLI command to run>\",\"script\":\"<optional script file "
        "content>\"}\n"
        "\n"
        "Rules:\n"
        "- `title`: a brief human-readable summary of the task.\n"
        "- `command`: the shell command to execute. This is run through the user's login shell (bash, zsh or dash, so keep it "
        "POSIX). If `script` is provided, reference the script file as `$SCRIPT` (it will be set as an env var pointing to the temp "
        "script path). If `script` is empty or omitted, `command` must contain the full command directly (e.g. `ls -la /tmp` or "
        "`df -h`).\n"
        "- `script`: optional. Contains the full content of a script file to be written to a temp location. Use this for "
        "multi-line scripts (bash, python, ruby, etc.). If provided, set `command` to the interpreter invocation, e.g. `bash "
        "$SCRIPT`, `python3 $SCRIPT`, or `ruby $SCRIPT`.\n"
        "- If `command` is empty or omitted, the script is run directly with `bash $SCRIPT`.\n"
        "- Choose bash or POSIX sh for shell tasks, Python for structured file or data work, and the desktop's own tools for "
        "desktop tasks: `xdg-open` for files, folders and web addresses, `gio` for files and the trash, `notify-send` for "
        "notifications, `gsettings` for desktop settings, `wmctrl` or `xdotool` for windows (only where installed). Use only "
        "programs that exist on Linux.\n"
        "- Do not wrap the JSON in markdown fences.\n"
        "- Install software with the distribution's package manager (apt on Debian and its derivatives) only when the user asks, "
        "and do not edit shell startup files unless the user explicitly asks.\n"
        "- The script or command must be complete and runnable on its own.";
    return prompt;
}

}  // namespace keelbase

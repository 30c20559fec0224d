/*
 * Decides what the settings offer for automation: which install commands fit a method, how a
 * terminal runs them, whether a method has a model to use, and what toggle shortcut was stored.
 * The functions share no state and answer from their arguments.
 */
#include <mirelunefeature/settings/AutomationInstaller.h>

#include <base/JsonCoding.h>

namespace mirelunefeature::bridge {

std::optional<AutomationInstallerRow> automationInstallerRow(keelbase::AIAutomationMethod method, keelbase::AutomationDependencyReadiness readiness) {
    using enum keelbase::AutomationDependencyReadiness;
    switch (method) {
    case keelbase::AIAutomationMethod::auto_:
    case keelbase::AIAutomationMethod::computerUse:
        return AutomationInstallerRow{"Open Computer Use", {"npm i -g open-computer-use", "open-computer-use", "open-computer-use doctor"}};
    case keelbase::AIAutomationMethod::scriptAutomation: return std::nullopt;
    // Readiness matters for this method alone; the others have returned by now.
    case keelbase::AIAutomationMethod::browserUse: break;
    }
    switch (readiness) {
    case needsPermissions:
    case needsSetup:
    case extensionMissing:
        return AutomationInstallerRow{"Open Browser Use setup",
                                      {"open-browser-use setup", "open-browser-use ping", "open-browser-use profiles --connected"}};
    case browserDisconnected:
    case ready:
        return AutomationInstallerRow{"Open Browser Use status check", {"open-browser-use ping", "open-browser-use profiles --connected"}};
    case unknown:
    case notInstalled:
    // unknown and error are treated like notInstalled, so the row begins with the installation.
    case error: break;
    }
    return AutomationInstallerRow{"Open Browser Use", {"npm i -g open-browser-use", "open-browser-use setup"}};
}

// Newlines join the commands, so one that fails does not stop the next. The commands a and b give
// a script of a, b and the exec line, which replaces sh with an interactive shell and so keeps the
// session open; an unset or empty SHELL gives sh.
std::vector<std::string> installerTerminalCommand(const std::vector<std::string>& commands) {
    std::string script;
    for (const std::string& command : commands) script += command + "\n";
    script += "exec \"${SHELL:-sh}\" -i";
    return {"/bin/sh", "-c", script};
}

bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method, const keelbase::SonatraSettings& settings) {
    std::optional<keelbase::AIModelReference> model = settings.automationConfiguration.section(method).model;
    if (!model) model = settings.defaultPromptModel;
    if (!model) model = settings.defaultAutomationModel;
    // The fallbacks apply to a missing model, not to one with an empty id: that gives false even
    // when a default exists.
    if (!model || model->providerID.empty() || model->id.empty()) return false;
    const auto configuration = keelbase::configuration(settings.aiProviderConfigurations, model->providerID);
    // A provider without a stored configuration passes, and so does one whose last validation
    // failed.
    return !configuration || !configuration->lastValidation.is<keelbase::AIProviderValidationState::NotConfigured>();
}

std::optional<keyvarn::ShortcutKey> decodedToggleShortcut(const std::optional<base::Bytes>& stored) {
    if (!stored) return std::nullopt;
    try {
        return base::decode<keyvarn::ShortcutKey>(base::parseJson(std::string(stored->begin(), stored->end())));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace mirelunefeature::bridge

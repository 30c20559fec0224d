/*
 * Supplies the script options of the automation page: which elements are listed, their texts, and
 * the bindings through which controls read and write them. A read goes to the model's current
 * settings; a write copies those settings, changes one field and hands the copy to store(). The
 * terminal choice also depends on what is installed, which is looked up at each call and not
 * remembered.
 */
#include <sonatrasettings/automation/AIAutomationSettingsPage.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include "../SonatraSettingsStrings.h"

#include <keelbase/settings/SonatraSettings.h>

#include <platform/ExecutableFile.h>
#include <platform/Workspace.h>

#include <system_error>

namespace sonatrasettings {

namespace {

using keelbase::ScriptAutomationOptions;

// iTerm is looked for under two bundle names, so callers must try each name in the list. The
// system terminal shares the final return.
std::vector<std::string> bundleNamesOf(keelbase::ScriptAutomationTerminalApplication application) {
    using enum keelbase::ScriptAutomationTerminalApplication;
    switch (application) {
    case iTerm: return {"iTerm", "iTerm2"};
    case ghostty: return {"Ghostty"};
    case terminal: break;
    }
    return {"Terminal"};
}

// Makes a two-way binding for one field, chosen by a pointer to member. It keeps a reference to
// the page, so it must not be used after the page is gone.
template <class Value>
platform::ui::Binding<Value> scriptOption(AIAutomationSettingsPage& page, Value ScriptAutomationOptions::*field) {
    return {[&page, field] { return page.scriptOptions().*field; },
            [&page, field](const Value& value) { page.updateScriptOptions([&](ScriptAutomationOptions& options) { options.*field = value; }); }};
}

}  // namespace

// The braces fill title, description and icon in that order. A divider has no texts and gets an
// empty value.
AIAutomationSettingsPage::OptionRowTexts AIAutomationSettingsPage::scriptOptionTexts(ScriptOptionElement element) {
    switch (element) {
    case ScriptOptionElement::dataRouting:
        return {"Data Routing",
                "Prompts, transcripts, browser state, scripts, and command output are sent only to the configured provider/model "
                "selected for the method.",
                "lock"};
    case ScriptOptionElement::presentation:
        return {"Presentation",
                "Overlay runs in Mirelune with live output. Terminal remains available when you prefer a separate terminal window.",
                "rectangle.and.text.magnifyingglass"};
    case ScriptOptionElement::terminal: return {"Terminal", "Choose the terminal app used for visible Script Automation runs.", "terminal"};
    case ScriptOptionElement::workingDirectory: return {"Working Directory", "Choose how script proposals request a working directory.", "folder"};
    case ScriptOptionElement::environment:
        return {"Environment", "Minimal is the default. User-defined variables can be added later without changing the section model.",
                "key.horizontal"};
    case ScriptOptionElement::divider: break;
    }
    return {};
}

// The terminal row is listed only while scripts run in a terminal: overlay gives 3 + 3 = 6
// elements, terminal gives 3 + 2 + 3 = 8. The widget compares this count to decide whether to
// rebuild its rows, so a change that swaps elements but keeps the count would go unnoticed there.
std::vector<AIAutomationSettingsPage::ScriptOptionElement> AIAutomationSettingsPage::scriptOptionsSection() const {
    std::vector<ScriptOptionElement> elements{ScriptOptionElement::dataRouting, ScriptOptionElement::divider, ScriptOptionElement::presentation};
    if (scriptOptions().executionPresentation == keelbase::AutomationExecutionPresentation::terminal) {
        elements.push_back(ScriptOptionElement::divider);
        elements.push_back(ScriptOptionElement::terminal);
    }
    elements.insert(elements.end(), {ScriptOptionElement::workingDirectory, ScriptOptionElement::divider, ScriptOptionElement::environment});
    return elements;
}

// Returns a copy, so changing the result stores nothing; writes go through updateScriptOptions.
keelbase::ScriptAutomationOptions AIAutomationSettingsPage::scriptOptions() const {
    return model_.sonatraSettings().automationConfiguration.scriptOptions;
}

// The mutation works on a copy of the whole settings, and the model sees it only in store(), with
// the other settings carried along unchanged.
void AIAutomationSettingsPage::updateScriptOptions(const std::function<void(keelbase::ScriptAutomationOptions&)>& mutation) {
    auto settings = model_.sonatraSettings();
    mutation(settings.automationConfiguration.scriptOptions);
    store(std::move(settings));
}

platform::ui::Binding<keelbase::AutomationExecutionPresentation> AIAutomationSettingsPage::scriptPresentationBinding() {
    return scriptOption(*this, &ScriptAutomationOptions::executionPresentation);
}

// Wraps the plain binding so that choosing a terminal that is not installed is dropped and the
// stored choice stays.
platform::ui::Binding<keelbase::ScriptAutomationTerminalApplication> AIAutomationSettingsPage::scriptTerminalApplicationBinding() {
    auto binding = scriptOption(*this, &ScriptAutomationOptions::terminalApplication);
    return {binding.get, [this, set = binding.set](const TerminalApplication& application) {
                if (isTerminalApplicationInstalled(application)) set(application);
            }};
}

platform::ui::Binding<keelbase::ScriptAutomationWorkingDirectoryPolicy> AIAutomationSettingsPage::scriptWorkingDirectoryBinding() {
    return scriptOption(*this, &ScriptAutomationOptions::workingDirectoryPolicy);
}

platform::ui::Binding<keelbase::ScriptAutomationEnvironmentPolicy> AIAutomationSettingsPage::scriptEnvironmentBinding() {
    return scriptOption(*this, &ScriptAutomationOptions::environmentPolicy);
}

std::string AIAutomationSettingsPage::optionLabel(keelbase::AutomationExecutionPresentation presentation) {
    return localized(presentation == keelbase::AutomationExecutionPresentation::overlay ? "Overlay" : "Terminal");
}

std::string AIAutomationSettingsPage::optionLabel(keelbase::ScriptAutomationWorkingDirectoryPolicy policy) {
    using enum keelbase::ScriptAutomationWorkingDirectoryPolicy;
    switch (policy) {
    case frontmostAppContext: return localized("Frontmost");
    case configuredFolder: return localized("Folder");
    case askEachTime: break;
    }
    return localized("Ask");
}

std::string AIAutomationSettingsPage::optionLabel(keelbase::ScriptAutomationEnvironmentPolicy policy) {
    return localized(policy == keelbase::ScriptAutomationEnvironmentPolicy::userDefined ? "User" : "Minimal");
}

// The system terminal is whichever the script runner starts: the desktop's default terminal,
// else xterm.
bool AIAutomationSettingsPage::isTerminalApplicationInstalled(TerminalApplication application) const {
    // The system terminal is searched for on the executable path only; bundle identifiers and
    // application folders play no part.
    if (application == TerminalApplication::terminal)
        return platform::executableOnPath("x-terminal-emulator") || platform::executableOnPath("xterm");
    if (workspace_.applicationPath(keelbase::bundleIdentifier(application))) return true;
    // The overload with an error code makes a path that cannot be examined count as absent instead
    // of throwing.
    std::error_code error;
    for (const auto& url : terminalFallbackURLs(application))
        if (std::filesystem::exists(url, error)) return true;
    return false;
}

// Pairs each root with each bundle name, root first. Roots /Applications and ~/Applications with
// iTerm give four paths: iTerm.app and iTerm2.app in the first, then the same two in the second.
std::vector<std::filesystem::path> AIAutomationSettingsPage::terminalFallbackURLs(TerminalApplication application) const {
    std::vector<std::filesystem::path> urls;
    for (const auto& root : applicationRoots_)
        for (const auto& name : bundleNamesOf(application)) urls.push_back(root / (name + ".app"));
    return urls;
}

// The suffix is only for display; the stored value is the enumerator, so it does not change when
// an application is installed or removed.
std::string AIAutomationSettingsPage::terminalOptionTitle(TerminalApplication application) const {
    const auto name = keelbase::displayName(application);
    return isTerminalApplicationInstalled(application) ? name : name + " (Not Installed)";
}

}  // namespace sonatrasettings

#include <keelbase/automation/AIAutomationSectionConfiguration.h>

#include <base/JsonCoding.h>

#include <algorithm>

namespace keelbase {

AIAutomationSectionConfiguration::AIAutomationSectionConfiguration(AIAutomationMethod method, bool isEnabled, bool requiresConfirmation,
                                                                   std::optional<AIModelReference> model,
                                                                   std::optional<keyvarn::ShortcutKey> shortcut, std::string promptText,
                                                                   AutomationDependencyStatus dependencyStatus,
                                                                   std::int64_t timeoutSeconds, bool activatesNewBrowserTabs,
                                                                   bool closesBrowserTabsOnFinish)
    : method(method),
      isEnabled(isEnabled),
      requiresConfirmation(requiresConfirmation),
      model(std::move(model)),
      shortcut(shortcut),
      promptText(std::move(promptText)),
      dependencyStatus(std::move(dependencyStatus)),
      timeoutSeconds(std::max<std::int64_t>(1, timeoutSeconds)),
      activatesNewBrowserTabs(activatesNewBrowserTabs),
      closesBrowserTabsOnFinish(closesBrowserTabsOnFinish) {}

std::optional<std::string> AIAutomationSectionConfiguration::providerID() const {
    if (!model) return std::nullopt;
    return model->providerID;
}

std::optional<std::string> AIAutomationSectionConfiguration::modelID() const {
    if (!model) return std::nullopt;
    return model->id;
}

// Read by its own rules: a missing setting takes its default, and the timeout is at least a second.
void from_json(const base::Json& json, AIAutomationSectionConfiguration& s) {
    using base::decodeOptionalKey;
    s.method = base::decodeKey<AIAutomationMethod>(json, "method");
    s.isEnabled = decodeOptionalKey<bool>(json, "isEnabled").value_or(false);
    s.requiresConfirmation = decodeOptionalKey<bool>(json, "requiresConfirmation").value_or(true);
    s.model = decodeOptionalKey<AIModelReference>(json, "model");
    s.shortcut = decodeOptionalKey<keyvarn::ShortcutKey>(json, "shortcut");
    s.promptText = decodeOptionalKey<std::string>(json, "promptText").value_or("");
    s.dependencyStatus =
        decodeOptionalKey<AutomationDependencyStatus>(json, "dependencyStatus").value_or(AutomationDependencyStatus::unknown());
    s.timeoutSeconds = std::max<std::int64_t>(1, decodeOptionalKey<std::int64_t>(json, "timeoutSeconds").value_or(60));
    s.activatesNewBrowserTabs =
        decodeOptionalKey<bool>(json, "activatesNewBrowserTabs").value_or(s.method == AIAutomationMethod::browserUse);
    s.closesBrowserTabsOnFinish = decodeOptionalKey<bool>(json, "closesBrowserTabsOnFinish").value_or(false);
}

}  // namespace keelbase

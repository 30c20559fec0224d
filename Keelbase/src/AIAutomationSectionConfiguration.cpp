/*
 * Builds, stores and hashes the settings of one automation method. Values arrive either through
 * the constructor or through from_json, which assigns the members directly; both therefore apply
 * the same lower limit to the timeout. to_json and from_json share their key names, and from_json
 * supplies a default for most missing keys, so data stored with fewer keys can still be read. The
 * hash covers the same ten members that are written.
 */
#include <keelbase/AIAutomationSectionConfiguration.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

#include <algorithm>

namespace keelbase {

// Raises the timeout to at least one second: 0 and -5 both become 1, while 90 stays 90. The
// template argument on std::max is needed because the literal 1 is an int and would not deduce to
// the same type as timeoutSeconds.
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

// Absent exactly when no model is set, so the caller need not look into `model` first.
std::optional<std::string> AIAutomationSectionConfiguration::providerID() const {
    if (!model) return std::nullopt;
    return model->providerID;
}

std::optional<std::string> AIAutomationSectionConfiguration::modelID() const {
    if (!model) return std::nullopt;
    return model->id;
}

void to_json(base::Json& json, const AIAutomationSectionConfiguration& s) {
    // Replaces whatever the caller's value held, so no old keys survive.
    json = base::Json::object();
    base::encodeKey(json, "method", s.method);
    base::encodeKey(json, "isEnabled", s.isEnabled);
    base::encodeKey(json, "requiresConfirmation", s.requiresConfirmation);
    base::encodeKey(json, "model", s.model);
    base::encodeKey(json, "shortcut", s.shortcut);
    base::encodeKey(json, "promptText", s.promptText);
    base::encodeKey(json, "dependencyStatus", s.dependencyStatus);
    base::encodeKey(json, "timeoutSeconds", s.timeoutSeconds);
    base::encodeKey(json, "activatesNewBrowserTabs", s.activatesNewBrowserTabs);
    base::encodeKey(json, "closesBrowserTabsOnFinish", s.closesBrowserTabsOnFinish);
}

void from_json(const base::Json& json, AIAutomationSectionConfiguration& s) {
    using base::decodeOptionalKey;
    // Must be decoded before activatesNewBrowserTabs, whose default depends on it. It is also the
    // one key without a fallback.
    s.method = base::decodeKey<AIAutomationMethod>(json, "method");
    s.isEnabled = decodeOptionalKey<bool>(json, "isEnabled").value_or(false);
    // Missing means true, so data without this key leads to asking for confirmation and not to
    // acting without it.
    s.requiresConfirmation = decodeOptionalKey<bool>(json, "requiresConfirmation").value_or(true);
    s.model = decodeOptionalKey<AIModelReference>(json, "model");
    s.shortcut = decodeOptionalKey<keyvarn::ShortcutKey>(json, "shortcut");
    s.promptText = decodeOptionalKey<std::string>(json, "promptText").value_or("");
    s.dependencyStatus =
        decodeOptionalKey<AutomationDependencyStatus>(json, "dependencyStatus").value_or(AutomationDependencyStatus::unknown());
    // A missing key gives 60; a stored 0 is present, so it skips that default and is raised to 1.
    s.timeoutSeconds = std::max<std::int64_t>(1, decodeOptionalKey<std::int64_t>(json, "timeoutSeconds").value_or(60));
    // With the key missing, browserUse gives true and another method gives false. A stored value
    // wins, so an explicit false holds for browserUse too.
    s.activatesNewBrowserTabs =
        decodeOptionalKey<bool>(json, "activatesNewBrowserTabs").value_or(s.method == AIAutomationMethod::browserUse);
    s.closesBrowserTabsOnFinish = decodeOptionalKey<bool>(json, "closesBrowserTabsOnFinish").value_or(false);
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AIAutomationSectionConfiguration>::operator()(
    const keelbase::AIAutomationSectionConfiguration& s) const noexcept {
    // Values that compare equal must hash equal, so feed in only members that take part in the
    // comparison.
    base::HashFeed h;
    h << s.method << s.isEnabled << s.requiresConfirmation << s.model << s.shortcut << s.promptText << s.dependencyStatus;
    h << s.timeoutSeconds << s.activatesNewBrowserTabs << s.closesBrowserTabsOnFinish;
    return h.value();
}

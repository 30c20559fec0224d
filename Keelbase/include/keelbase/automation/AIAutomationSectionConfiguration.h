/*
 * Holds the settings that computer use, browser use and script automation each keep a copy of,
 * together with the last known state of the tool behind the method. The member initializers supply
 * the defaults, the full constructor adds the lower bound on the time limit, and the field list at
 * the end ties each member to its stored key.
 */
#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/automation/AutomationDependencyStatus.h>

#include <keyvarn/ShortcutKey.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keelbase {

// The settings of one automation method. A section is identified by its method.
struct AIAutomationSectionConfiguration {
    AIAutomationMethod method = AIAutomationMethod::computerUse;
    // By default a section is off and, once enabled, asks before it acts.
    bool isEnabled = false;
    bool requiresConfirmation = true;
    std::optional<AIModelReference> model;
    std::optional<keyvarn::ShortcutKey> shortcut;
    std::string promptText;
    AutomationDependencyStatus dependencyStatus;
    // The constructor's minimum of 1 does not cover direct assignment: writing 0 here leaves 0.
    std::int64_t timeoutSeconds = 60;
    bool activatesNewBrowserTabs = false;
    bool closesBrowserTabsOnFinish = false;

    // Has to be spelled out, because declaring the constructor below suppresses the implicit one.
    AIAutomationSectionConfiguration() = default;
    // A time limit below 1 is stored as 1.
    AIAutomationSectionConfiguration(AIAutomationMethod method, bool isEnabled, bool requiresConfirmation,
                                     std::optional<AIModelReference> model, std::optional<keyvarn::ShortcutKey> shortcut,
                                     std::string promptText, AutomationDependencyStatus dependencyStatus, std::int64_t timeoutSeconds,
                                     bool activatesNewBrowserTabs, bool closesBrowserTabsOnFinish);

    // Computed from the method, so changing the method also changes the section's identity.
    AIAutomationMethod id() const { return method; }
    std::optional<std::string> providerID() const;
    std::optional<std::string> modelID() const;

    friend bool operator==(const AIAutomationSectionConfiguration&, const AIAutomationSectionConfiguration&) = default;
};

void from_json(const base::Json& json, AIAutomationSectionConfiguration& section);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIAutomationSectionConfiguration> {
    using R = keelbase::AIAutomationSectionConfiguration;
    // Lists all ten data members. A new member joins operator== by itself but has to be added here
    // by hand.
    static constexpr std::tuple list{
        Field{"method", &R::method},
        Field{"isEnabled", &R::isEnabled},
        Field{"requiresConfirmation", &R::requiresConfirmation},
        Field{"model", &R::model},
        Field{"shortcut", &R::shortcut},
        Field{"promptText", &R::promptText},
        Field{"dependencyStatus", &R::dependencyStatus},
        Field{"timeoutSeconds", &R::timeoutSeconds},
        Field{"activatesNewBrowserTabs", &R::activatesNewBrowserTabs},
        Field{"closesBrowserTabsOnFinish", &R::closesBrowserTabsOnFinish},
    };
};

#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AIAutomationSectionConfiguration.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/automation/ScriptAutomationOptions.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace keelbase {

// The user's automation settings: one section per method, the script options, the confidence
// below which a request is flagged, and the method of a request that names none.
//
// Reading accepts the current form and the older flat form, in which only computer use existed.
struct AIAutomationConfiguration {
    static constexpr double defaultMinimumTranscriptionConfidence = 0.55;
    static const std::string& defaultComputerUsePrompt();
    static const std::string& defaultBrowserUsePrompt();
    static const std::string& defaultScriptAutomationPrompt();

    static AIAutomationSectionConfiguration defaultComputerUseSection(std::optional<AIModelReference> model);
    static AIAutomationSectionConfiguration defaultBrowserUseSection(std::optional<AIModelReference> model);
    static AIAutomationSectionConfiguration defaultScriptAutomationSection(std::optional<AIModelReference> model);

    AIAutomationMethod defaultMethod = AIAutomationMethod::auto_;
    AIAutomationSectionConfiguration computerUse = defaultComputerUseSection(std::nullopt);
    AIAutomationSectionConfiguration browserUse = defaultBrowserUseSection(std::nullopt);
    AIAutomationSectionConfiguration scriptAutomation = defaultScriptAutomationSection(std::nullopt);
    ScriptAutomationOptions scriptOptions = ScriptAutomationOptions::defaultOptions();
    double minimumTranscriptionConfidence = defaultMinimumTranscriptionConfidence;

    // The built-in configuration.
    AIAutomationConfiguration() = default;
    // The older flat form, which described computer use only.
    AIAutomationConfiguration(bool isEnabled, std::optional<std::string> providerID, std::optional<std::string> modelID,
                              std::string systemInstruction, bool requiresConfirmation, double minimumTranscriptionConfidence,
                              std::int64_t timeoutSeconds);

    static AIAutomationConfiguration defaultConfiguration();

    // The section of a method; `auto_` stands for computer use.
    AIAutomationSectionConfiguration section(AIAutomationMethod method) const;
    void updateSection(AIAutomationMethod method, const std::function<void(AIAutomationSectionConfiguration&)>& update);
    // The section's model, else the caller's default.
    std::optional<AIModelReference> resolvedModel(AIAutomationMethod method, const std::optional<AIModelReference>& defaultModel) const;

    // Restores blank prompts, the sections' methods and time limits, and moves script options
    // stored before the overlay presentation existed to it, once.
    void reinsertMissingBuiltInDefaults();

    // The older single-method view, mapped onto the computer-use section.
    bool isEnabled() const;
    void setIsEnabled(bool enabled);
    std::optional<std::string> providerID() const;
    void setProviderID(const std::optional<std::string>& providerID);
    std::optional<std::string> modelID() const;
    void setModelID(const std::optional<std::string>& modelID);
    std::string systemInstruction() const;
    void setSystemInstruction(const std::string& instruction);
    bool requiresConfirmation() const;
    void setRequiresConfirmation(bool requiresConfirmation);  // all three sections
    std::int64_t timeoutSeconds() const;
    void setTimeoutSeconds(std::int64_t seconds);  // computer use and the script default

    friend bool operator==(const AIAutomationConfiguration&, const AIAutomationConfiguration&) = default;
};

void to_json(base::Json& json, const AIAutomationConfiguration& configuration);
void from_json(const base::Json& json, AIAutomationConfiguration& configuration);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIAutomationConfiguration> {
    using R = keelbase::AIAutomationConfiguration;
    static constexpr std::tuple list{
        Field{"defaultMethod", &R::defaultMethod},
        Field{"computerUse", &R::computerUse},
        Field{"browserUse", &R::browserUse},
        Field{"scriptAutomation", &R::scriptAutomation},
        Field{"scriptOptions", &R::scriptOptions},
        Field{"minimumTranscriptionConfidence", &R::minimumTranscriptionConfidence},
    };
};

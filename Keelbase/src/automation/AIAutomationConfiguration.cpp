/*
 * Builds, queries, updates and stores the settings for the three ways of automating: computer use,
 * browser use and scripts. Each has its own section, and the automatic method shares the computer
 * use section. The accessors without a method argument mostly present the computer use section as
 * if it were the whole configuration, matching the older flat form. Reading JSON fills in
 * defaults, lays flat keys over the computer use section and finishes with
 * reinsertMissingBuiltInDefaults, which restores the rules on prompts, methods and timeouts.
 */
#include <keelbase/automation/AIAutomationConfiguration.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <algorithm>

namespace keelbase {
namespace {

// Zero and negative timeouts become 1; 90 stays 90.
std::int64_t atLeastOneSecond(std::int64_t seconds) { return std::max<std::int64_t>(1, seconds); }
// Keeps the value from 0 to 1, so 1.4 becomes 1.0.
double clampedConfidence(double confidence) { return std::clamp(confidence, 0.0, 1.0); }

// A model reference made from the flat form's two texts; none unless both are present and not blank.
std::optional<AIModelReference> modelReference(const std::optional<std::string>& providerID, const std::optional<std::string>& modelID) {
    if (!providerID || !modelID) return std::nullopt;
    const std::string provider = base::trimmed(*providerID);
    // Blankness is tested after trimming, and the trimmed texts are the ones stored: " p " and "m
    // " give a reference to model "m" of provider "p".
    const std::string model = base::trimmed(*modelID);
    if (provider.empty() || model.empty()) return std::nullopt;
    // The flat form has only one text for the model, so it fills both of the first two members.
    return AIModelReference{model, model, provider, false, std::nullopt};
}

// Common base of the three default sections: switched off, asking for confirmation, with a timeout
// of 60 seconds. The flag after the timeout is true for browser use alone.
AIAutomationSectionConfiguration builtInSection(AIAutomationMethod method, std::optional<AIModelReference> model,
                                                const std::string& prompt) {
    return AIAutomationSectionConfiguration(method, false, true, std::move(model), std::nullopt, prompt,
                                            AutomationDependencyStatus::unknown(), 60, method == AIAutomationMethod::browserUse, false);
}

}  // namespace

AIAutomationSectionConfiguration AIAutomationConfiguration::defaultComputerUseSection(std::optional<AIModelReference> model) {
    return builtInSection(AIAutomationMethod::computerUse, std::move(model), defaultComputerUsePrompt());
}

AIAutomationSectionConfiguration AIAutomationConfiguration::defaultBrowserUseSection(std::optional<AIModelReference> model) {
    return builtInSection(AIAutomationMethod::browserUse, std::move(model), defaultBrowserUsePrompt());
}

AIAutomationSectionConfiguration AIAutomationConfiguration::defaultScriptAutomationSection(std::optional<AIModelReference> model) {
    return builtInSection(AIAutomationMethod::scriptAutomation, std::move(model), defaultScriptAutomationPrompt());
}

// Builds a configuration from the flat values. The switch, model, instruction and timeout go to
// computer use; the other two sections keep their defaults, switched off and without a model, and
// take over only the confirmation setting.
AIAutomationConfiguration::AIAutomationConfiguration(bool isEnabled, std::optional<std::string> providerID,
                                                     std::optional<std::string> modelID, std::string systemInstruction,
                                                     bool requiresConfirmation, double minimumTranscriptionConfidence,
                                                     std::int64_t timeoutSeconds) {
    const std::int64_t timeout = atLeastOneSecond(timeoutSeconds);
    defaultMethod = AIAutomationMethod::auto_;
    computerUse = AIAutomationSectionConfiguration(AIAutomationMethod::computerUse, isEnabled, requiresConfirmation,
                                                   modelReference(providerID, modelID), std::nullopt, std::move(systemInstruction),
                                                   AutomationDependencyStatus::unknown(), timeout, false, false);
    browserUse = defaultBrowserUseSection(std::nullopt);
    browserUse.requiresConfirmation = requiresConfirmation;
    scriptAutomation = defaultScriptAutomationSection(std::nullopt);
    scriptAutomation.requiresConfirmation = requiresConfirmation;
    scriptOptions = ScriptAutomationOptions::defaultOptions();
    // Scripts get the timeout through their options; the script section's own timeout stays at the
    // built-in 60.
    scriptOptions.defaultTimeoutSeconds = timeout;
    // The parameter hides the member of the same name, hence the explicit this.
    this->minimumTranscriptionConfidence = clampedConfidence(minimumTranscriptionConfidence);
}

AIAutomationConfiguration AIAutomationConfiguration::defaultConfiguration() {
    // The empty braces use the constructor's default arguments. The object is built once, and
    // callers get their own copy.
    static const AIAutomationConfiguration configuration{};
    return configuration;
}

// Returns a copy, so changes to it are lost; use updateSection to modify the stored section.
AIAutomationSectionConfiguration AIAutomationConfiguration::section(AIAutomationMethod method) const {
    switch (method) {
    case AIAutomationMethod::browserUse: return browserUse;
    case AIAutomationMethod::scriptAutomation: return scriptAutomation;
    case AIAutomationMethod::auto_:
    case AIAutomationMethod::computerUse: break;
    }
    return computerUse;
}

// Hands the stored section to the callback by reference. Nothing is checked afterwards, so a blank
// prompt or a timeout of 0 set there stays until reinsertMissingBuiltInDefaults runs.
void AIAutomationConfiguration::updateSection(AIAutomationMethod method,
                                              const std::function<void(AIAutomationSectionConfiguration&)>& update) {
    switch (method) {
    case AIAutomationMethod::browserUse: update(browserUse); return;
    case AIAutomationMethod::scriptAutomation: update(scriptAutomation); return;
    case AIAutomationMethod::auto_:
    case AIAutomationMethod::computerUse: update(computerUse); return;
    }
}

std::optional<AIModelReference> AIAutomationConfiguration::resolvedModel(AIAutomationMethod method,
                                                                         const std::optional<AIModelReference>& defaultModel) const {
    auto chosen = section(method);
    // The section's own model wins over the default. If neither is set the result is empty, and
    // the caller has to handle that.
    return chosen.model ? chosen.model : defaultModel;
}

// Brings the configuration back within its rules and can be run repeatedly: a second run changes
// nothing. Prompts that are not blank are kept as they are.
void AIAutomationConfiguration::reinsertMissingBuiltInDefaults() {
    if (base::isBlank(computerUse.promptText)) computerUse.promptText = defaultComputerUsePrompt();
    if (base::isBlank(browserUse.promptText)) browserUse.promptText = defaultBrowserUsePrompt();
    if (base::isBlank(scriptAutomation.promptText)) scriptAutomation.promptText = defaultScriptAutomationPrompt();

    // A decoded or updated section could name another method; the member it is stored in decides.
    computerUse.method = AIAutomationMethod::computerUse;
    browserUse.method = AIAutomationMethod::browserUse;
    scriptAutomation.method = AIAutomationMethod::scriptAutomation;

    for (auto* each : {&computerUse, &browserUse, &scriptAutomation}) each->timeoutSeconds = atLeastOneSecond(each->timeoutSeconds);
    scriptOptions.defaultTimeoutSeconds = atLeastOneSecond(scriptOptions.defaultTimeoutSeconds);

    // The flag makes this a one-time switch. The first run replaces whatever presentation was
    // stored with the overlay; later runs find the flag set and respect a different choice made
    // since.
    if (!scriptOptions.didAdoptOverlayPresentationDefault) {
        scriptOptions.executionPresentation = AutomationExecutionPresentation::overlay;
        scriptOptions.didAdoptOverlayPresentationDefault = true;
    }
}

bool AIAutomationConfiguration::isEnabled() const { return computerUse.isEnabled || browserUse.isEnabled || scriptAutomation.isEnabled; }
void AIAutomationConfiguration::setIsEnabled(bool enabled) { computerUse.isEnabled = enabled; }

std::optional<std::string> AIAutomationConfiguration::providerID() const { return computerUse.providerID(); }
void AIAutomationConfiguration::setProviderID(const std::optional<std::string>& providerID) {
    computerUse.model = modelReference(providerID, computerUse.modelID());
}

std::optional<std::string> AIAutomationConfiguration::modelID() const { return computerUse.modelID(); }
void AIAutomationConfiguration::setModelID(const std::optional<std::string>& modelID) {
    computerUse.model = modelReference(computerUse.providerID(), modelID);
}

std::string AIAutomationConfiguration::systemInstruction() const { return computerUse.promptText; }
void AIAutomationConfiguration::setSystemInstruction(const std::string& instruction) { computerUse.promptText = instruction; }

bool AIAutomationConfiguration::requiresConfirmation() const { return computerUse.requiresConfirmation; }
void AIAutomationConfiguration::setRequiresConfirmation(bool requiresConfirmation) {
    // Writes all three sections, although the getter reads computer use only. Sections changed
    // through updateSection may differ until this is called.
    for (auto* each : {&computerUse, &browserUse, &scriptAutomation}) each->requiresConfirmation = requiresConfirmation;
}

std::int64_t AIAutomationConfiguration::timeoutSeconds() const { return computerUse.timeoutSeconds; }
// Changes computer use and the script options' default; the timeouts of the browser and script
// sections stay as they were.
void AIAutomationConfiguration::setTimeoutSeconds(std::int64_t seconds) {
    computerUse.timeoutSeconds = atLeastOneSecond(seconds);
    scriptOptions.defaultTimeoutSeconds = atLeastOneSecond(seconds);
}

// The confidence is written within its bounds.
void to_json(base::Json& json, const AIAutomationConfiguration& c) {
    // Works on a copy because the source is const. Timeouts and prompts are written as they stand.
    AIAutomationConfiguration written = c;
    written.minimumTranscriptionConfidence = clampedConfidence(c.minimumTranscriptionConfidence);
    base::encodeFields(json, written);
}

// Every key may be missing and then reads as the built-in value; the older flat form is read too.
void from_json(const base::Json& json, AIAutomationConfiguration& c) {
    using base::decodeOptionalKey;
    base::requireObject(json);
    c.defaultMethod = decodeOptionalKey<AIAutomationMethod>(json, "defaultMethod").value_or(AIAutomationMethod::auto_);
    c.computerUse = decodeOptionalKey<AIAutomationSectionConfiguration>(json, "computerUse")
                        .value_or(AIAutomationConfiguration::defaultComputerUseSection(std::nullopt));
    c.browserUse = decodeOptionalKey<AIAutomationSectionConfiguration>(json, "browserUse")
                       .value_or(AIAutomationConfiguration::defaultBrowserUseSection(std::nullopt));
    c.scriptAutomation = decodeOptionalKey<AIAutomationSectionConfiguration>(json, "scriptAutomation")
                             .value_or(AIAutomationConfiguration::defaultScriptAutomationSection(std::nullopt));
    c.scriptOptions = decodeOptionalKey<ScriptAutomationOptions>(json, "scriptOptions").value_or(ScriptAutomationOptions::defaultOptions());
    // Clamped after the default is chosen, so a stored -0.2 reads as 0.0.
    c.minimumTranscriptionConfidence = clampedConfidence(
        decodeOptionalKey<double>(json, "minimumTranscriptionConfidence").value_or(AIAutomationConfiguration::defaultMinimumTranscriptionConfidence));

    // The older flat form described computer use only, so its switches reach that section alone:
    // a confirmation switched off there must not let generated scripts run unconfirmed.
    const auto flatRequiresConfirmation = decodeOptionalKey<bool>(json, "requiresConfirmation");
    // A single one of these keys is enough. They are looked up at the top level and do not clash
    // with the same names inside a section's own object.
    const bool hasFlatForm = std::ranges::any_of(
        std::initializer_list<const char*>{"isEnabled", "providerID", "modelID", "systemInstruction", "requiresConfirmation", "timeoutSeconds"},
        [&](const char* key) { return json.contains(key); });
    if (hasFlatForm) {
        const auto providerID = decodeOptionalKey<std::string>(json, "providerID");
        const auto modelID = decodeOptionalKey<std::string>(json, "modelID");
        // Starts from the section read above, so a flat switch, instruction or timeout that is
        // missing leaves that section's value in place, and one that is present overrides it.
        auto section = c.computerUse;
        if (auto enabled = decodeOptionalKey<bool>(json, "isEnabled")) section.isEnabled = *enabled;
        if (flatRequiresConfirmation) section.requiresConfirmation = *flatRequiresConfirmation;
        if (auto instruction = decodeOptionalKey<std::string>(json, "systemInstruction")) section.promptText = *instruction;
        if (auto timeout = decodeOptionalKey<std::int64_t>(json, "timeoutSeconds")) {
            section.timeoutSeconds = atLeastOneSecond(*timeout);
            // Keeps the script default in step with the flat timeout, as the constructor does; a
            // stored 0 gives 1 in both places.
            c.scriptOptions.defaultTimeoutSeconds = section.timeoutSeconds;
        }
        section.model = modelReference(providerID, modelID);
        c.computerUse = section;
    }

    // Has to come last, since the flat keys can bring in a blank instruction, which is replaced by
    // the default prompt here.
    c.reinsertMissingBuiltInDefaults();
}

}  // namespace keelbase

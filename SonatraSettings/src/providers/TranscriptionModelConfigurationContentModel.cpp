/*
 * Turns one transcription provider's descriptor, the current settings and shared credential drafts
 * into the state a configuration view needs: which controls to show, what the credential fields
 * hold and what the verify button and status text say. Questions about language and realtime read
 * the settings afresh from the model, while the validation state is the one handed in at
 * construction. Edits flow the other way: a field writes into a shared draft map keyed by provider
 * id and marks the draft as edited, and ending the edit reports a configuration change before
 * asking for the credentials to be persisted.
 */
#include <sonatrasettings/providers/TranscriptionModelConfigurationContentModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/providers/TranscriptionProviderLanguagePickerModel.h>

#include <base/Localizer.h>

#include <algorithm>

namespace sonatrasettings {

using keelbase::AIProviderValidationState;
using keelbase::ASRLanguageInputCapability;

namespace {

std::string contentText(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

struct PrimaryOptions {
    std::string_view providerID;
    std::vector<std::string> optionIDs;
};

// The options the recognition card of these services offers; every other service shows none.
const std::vector<PrimaryOptions>& primaryOptionTable() {
    // Built on the first call and kept for the life of the program, so handing out a reference is
    // fine.
    static const std::vector<PrimaryOptions> table = {
        {"deepgram", {"smart_format", "punctuate", "diarize"}},
        {"doubao", {"enable_itn", "enable_punc", "enable_ddc"}},
        {"elevenlabs", {"enable_speaker_diarization"}},
        {"mistral", {"diarize"}},
        {"soniox", {"language_hints_strict", "enable_language_identification", "enable_speaker_diarization"}},
        {"assemblyai", {"speaker_labels"}},
        {"fireworks", {"diarize"}},
    };
    return table;
}

bool hasOption(const keelbase::TranscriptionProviderDescriptor& provider, std::string_view id) {
    return std::any_of(provider.availableOptions.begin(), provider.availableOptions.end(),
                       [&](const auto& option) { return option.id == id; });
}

}  // namespace

TranscriptionModelConfigurationContentModel::TranscriptionModelConfigurationContentModel(
    keelbase::TranscriptionProviderDescriptor provider, SonatraSettingsModelProtocol& model, platform::ui::Binding<StringMap> apiKeys,
    platform::ui::Binding<StringMap> statusMessages, platform::ui::Binding<StringMap> appIDs, platform::ui::Binding<StringMap> accessTokens,
    std::function<void()> onPersistCredentials, std::function<void()> onValidateKey, std::function<void()> onConfigurationChanged,
    AIProviderValidationState validationState, bool showsTransientVerifiedState, bool suppressInlineStatusMessage)
    : provider_(std::move(provider)),
      model_(model),
      apiKeys_(std::move(apiKeys)),
      statusMessages_(std::move(statusMessages)),
      appIDs_(std::move(appIDs)),
      accessTokens_(std::move(accessTokens)),
      onPersistCredentials_(std::move(onPersistCredentials)),
      onValidateKey_(std::move(onValidateKey)),
      onConfigurationChanged_(std::move(onConfigurationChanged)),
      validationState_(std::move(validationState)),
      showsTransientVerifiedState_(showsTransientVerifiedState),
      suppressInlineStatusMessage_(suppressInlineStatusMessage) {}

// The "language" option is left out of the count: a provider whose only option is "language" and
// which has no translation support gives false.
bool TranscriptionModelConfigurationContentModel::hasAdditionalControls() const {
    return provider_.supportsTranslation ||
           std::any_of(provider_.availableOptions.begin(), provider_.availableOptions.end(),
                       [](const auto& option) { return option.id != "language"; });
}

bool TranscriptionModelConfigurationContentModel::showsTranslateToggle() const {
    return provider_.supportsTranslation || hasOption(provider_, "translate_to_english");
}

// Matches the provider id exactly. An id without a row gives an empty list, which
// showsRecognitionOptionControls reads as nothing to offer unless the translate toggle applies.
std::vector<std::string> TranscriptionModelConfigurationContentModel::primaryCloudOptionIDs() const {
    for (const auto& entry : primaryOptionTable())
        if (entry.providerID == provider_.id) return entry.optionIDs;
    return {};
}

// Worked out on each call, because switching realtime on or off can select another model and with
// it another capability.
ASRLanguageInputCapability TranscriptionModelConfigurationContentModel::languageCapability() const {
    return sonatrasettings::languageCapability(provider_, model_.sonatraSettings());
}

bool TranscriptionModelConfigurationContentModel::showsLanguagePicker() const {
    const auto capability = languageCapability();
    return !std::holds_alternative<ASRLanguageInputCapability::Unavailable>(capability.value) &&
           !std::holds_alternative<ASRLanguageInputCapability::NoLanguageInput>(capability.value);
}

bool TranscriptionModelConfigurationContentModel::showsRecognitionOptionControls() const {
    return !primaryCloudOptionIDs().empty() || showsTranslateToggle();
}

bool TranscriptionModelConfigurationContentModel::showsRecognitionSection() const {
    return showsLanguagePicker() || showsRecognitionOptionControls();
}

bool TranscriptionModelConfigurationContentModel::isRealtimeEnabled() const {
    return model_.sonatraSettings().isRealtimeEnabled(provider_.id, provider_.supportsRealtime);
}

// Works on a copy of the settings and stores it back before the change is reported, so a callback
// that reads the model already finds the new value.
void TranscriptionModelConfigurationContentModel::setRealtimeEnabled(bool enabled) {
    auto settings = model_.sonatraSettings();
    settings.setRealtimeEnabled(enabled, provider_.id);
    model_.setSonatraSettings(settings);
    handleConfigurationChanged();
}

// Closes the error popover first, since the failure it explains belongs to the configuration
// before the change.
void TranscriptionModelConfigurationContentModel::handleConfigurationChanged() {
    isVerificationErrorPopoverPresented = false;
    if (onConfigurationChanged_) onConfigurationChanged_();
}

// Narrows a map shared by several providers to this provider's entry. Both closures capture this,
// so the binding must not be used after the model is gone. Reading an id with no entry gives an
// empty string and adds nothing to the map.
platform::ui::Binding<std::string> TranscriptionModelConfigurationContentModel::draftBinding(platform::ui::Binding<StringMap> drafts) {
    return {[this, drafts] {
                const auto map = drafts.get();
                const auto found = map.find(provider_.id);
                return found == map.end() ? std::string() : found->second;
            },
            [this, drafts](const std::string& text) {
                // Fetches the map again at write time, because writing back one captured earlier
                // would undo edits made to other providers' drafts in between.
                auto map = drafts.get();
                map[provider_.id] = text;
                drafts.set(map);
                // Set on every write, even one that repeats the old text;
                // changeConfigurationIfEdited later turns it into at most one change report.
                isDraftEdited_ = true;
            }};
}

void TranscriptionModelConfigurationContentModel::changeConfigurationIfEdited() {
    if (!isDraftEdited_) return;
    // Lowered before the callback runs, so a callback that ends up here again does not report the
    // same edit twice.
    isDraftEdited_ = false;
    handleConfigurationChanged();
}

// Reports the change first and persists second. Persisting is requested even when nothing was
// edited; the change report is not.
void TranscriptionModelConfigurationContentModel::endEditing() {
    changeConfigurationIfEdited();
    persistCredentials();
}

// A provider without a cloud backend has no fields, and a cloud provider that lists none gets a
// single API key field. With three listed fields, position 0 edits appIDs_, position 1 edits
// accessTokens_ and position 2 is dropped. The returned fields hold bindings into this model, so
// they must not outlive it.
std::vector<TranscriptionModelConfigurationContentModel::CredentialField> TranscriptionModelConfigurationContentModel::credentialsFields() {
    const auto* cloud = provider_.backend.cloudProvider();
    if (!cloud) return {};
    if (cloud->credentialFields.empty())
        return {{"api-key", contentText("Transcription.ProviderAPIKeyTitle"), contentText("Transcription.ProviderAPIKeyPlaceholder"), true, true,
                 draftBinding(apiKeys_), unavailable("api-key")}};
    std::vector<CredentialField> fields;
    const auto& list = cloud->credentialFields;
    // The first two fields edit the app-id and access-token drafts by position; later ones are
    // not offered.
    for (std::size_t position = 0; position < list.size() && position < 2; ++position)
        fields.push_back({list[position].id, list[position].label, list[position].placeholder, list[position].isSecret, position == 0,
                          draftBinding(position == 0 ? appIDs_ : accessTokens_), unavailable(list[position].id)});
    return fields;
}

std::optional<std::string> TranscriptionModelConfigurationContentModel::unavailable(const std::string& suffix) const {
    return unavailableText(model_.transcriptionProviderCredentialState(provider_.id, suffix));
}

// Joins the unavailability texts into one string that differs when any of them differs. Available
// credentials still contribute their empty slot: with two listed fields of which only the second
// has the text "X", the result is "||X", so the position shows which one is affected.
std::string TranscriptionModelConfigurationContentModel::credentialsAvailability() const {
    const auto* cloud = provider_.backend.cloudProvider();
    if (!cloud) return {};
    std::string availability = unavailable("api-key").value_or("");
    for (std::size_t position = 0; position < cloud->credentialFields.size() && position < 2; ++position)
        availability += "|" + unavailable(cloud->credentialFields[position].id).value_or("");
    return availability;
}

// Looks at the API key as well as the first two listed fields. Only the unreadable state counts,
// so a credential that is unavailable in another way does not bring up the offer.
bool TranscriptionModelConfigurationContentModel::offersReadAgain() const {
    const auto* cloud = provider_.backend.cloudProvider();
    if (!cloud) return false;
    std::vector<std::string> suffixes{"api-key"};
    for (std::size_t position = 0; position < cloud->credentialFields.size() && position < 2; ++position)
        suffixes.push_back(cloud->credentialFields[position].id);
    return std::any_of(suffixes.begin(), suffixes.end(), [this](const std::string& suffix) {
        return model_.transcriptionProviderCredentialState(provider_.id, suffix).kind == StoredCredentialState::Kind::unreadable;
    });
}

void TranscriptionModelConfigurationContentModel::readAgain() const { model_.readStoredCredentialsAgain(); }

// Writing through the field's binding marks the draft as edited, which is what makes endEditing
// report the change as well as persist the emptied value.
void TranscriptionModelConfigurationContentModel::clear(const CredentialField& field) {
    field.text.set("");
    endEditing();
}

void TranscriptionModelConfigurationContentModel::persistCredentials() const {
    if (onPersistCredentials_) onPersistCredentials_();
}

// An edit still pending is reported before validation starts; in the reverse order the change
// report would arrive after the check had begun. The popover is closed here too, because
// changeConfigurationIfEdited does nothing without an edit.
void TranscriptionModelConfigurationContentModel::handleVerifyButtonPressed() {
    isVerificationErrorPopoverPresented = false;
    changeConfigurationIfEdited();
    if (onValidateKey_) onValidateKey_();
}

// Validating wins over the transient verified state for the icon: with both set, the spinner shows
// and the checkmark does not. The title stays empty for as long as the verified state lasts, and
// the button is disabled only while validating.
TranscriptionModelConfigurationContentModel::VerifyButton TranscriptionModelConfigurationContentModel::verifyButton() const {
    const bool validating = validationState_.is<AIProviderValidationState::Validating>();
    VerifyButton button;
    button.showsSpinner = validating;
    button.showsCheckmark = !validating && showsTransientVerifiedState_;
    if (!showsTransientVerifiedState_) button.title = contentText(validating ? "Checking..." : "Verify");
    button.isEnabled = !validating;
    button.help = contentText(showsTransientVerifiedState_ ? "Verified" : "Verify current credentials");
    return button;
}

// The first source that applies wins: a message stored for this provider, then the unavailability
// text of its first credential, then the name of the validation state. A stored message counts
// even when it is empty, and inlineStatusMessage then shows nothing.
std::string TranscriptionModelConfigurationContentModel::statusMessage() const {
    const auto messages = statusMessages_.get();
    if (const auto found = messages.find(provider_.id); found != messages.end()) return found->second;
    if (const auto* cloud = provider_.backend.cloudProvider())
        if (auto text = unavailable(cloud->credentialFields.empty() ? "api-key" : cloud->credentialFields.front().id)) return *text;
    return settingsDisplayName(validationState_);
}

// Has a value only for the two failing states. An unavailable local service without a message of
// its own falls back to the state's display name, so that state still has something to show.
std::optional<std::string> TranscriptionModelConfigurationContentModel::verificationErrorMessage() const {
    if (const auto* failed = std::get_if<AIProviderValidationState::Failed>(&validationState_.value)) return failed->message;
    if (const auto* unavailable = std::get_if<AIProviderValidationState::LocalServiceUnavailable>(&validationState_.value))
        return unavailable->message ? *unavailable->message : settingsDisplayName(validationState_);
    return std::nullopt;
}

// Stays silent when suppressed, when ready or validating, and when verificationErrorMessage has a
// text, so the same failure is not told twice.
std::optional<std::string> TranscriptionModelConfigurationContentModel::inlineStatusMessage() const {
    if (suppressInlineStatusMessage_) return std::nullopt;
    if (validationState_.is<AIProviderValidationState::Ready>() || validationState_.is<AIProviderValidationState::Validating>())
        return std::nullopt;
    if (verificationErrorMessage()) return std::nullopt;
    auto message = statusMessage();
    if (message.empty()) return std::nullopt;
    return message;
}

// Bound to this object's own flag, which a configuration change or a press of the verify button
// sets back to false; the model must outlive the binding.
platform::ui::Binding<bool> TranscriptionModelConfigurationContentModel::verificationErrorPopoverBinding() {
    return platform::ui::Binding<bool>::over(isVerificationErrorPopoverPresented);
}

}  // namespace sonatrasettings

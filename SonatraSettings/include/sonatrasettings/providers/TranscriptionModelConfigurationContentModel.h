#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/languages/ASRLanguageInputCapability.h>
#include <keelbase/providers/AIProviderValidationState.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The body of one provider's settings. A local model gets its language picker, its other
// options and the live-streaming switch; a cloud service gets the failure banner, a credentials
// card (status line, credential fields with the verify button, model choice, live streaming)
// and a recognition card (language and the provider's main options). Credentials are only
// drafts in the owner's maps; storing and checking them is the owner's work.
class TranscriptionModelConfigurationContentModel {
public:
    using StringMap = std::map<std::string, std::string>;

    // One credential entry and the draft it edits; `unavailable` while its stored value is not
    // known, saying why.
    struct CredentialField {
        std::string id;
        std::string title;
        std::string prompt;
        bool isSecure = false;
        bool showsVerifyButton = false;
        platform::ui::Binding<std::string> text;
        std::optional<std::string> unavailable;
    };

    // The verify button's look for the current state.
    struct VerifyButton {
        bool showsSpinner = false;
        bool showsCheckmark = false;
        std::optional<std::string> title;
        bool isEnabled = true;
        std::string help;
        friend bool operator==(const VerifyButton&, const VerifyButton&) = default;
    };

    TranscriptionModelConfigurationContentModel(keelbase::TranscriptionProviderDescriptor provider, SonatraSettingsModelProtocol& model,
                                                platform::ui::Binding<StringMap> transcriptionProviderAPIKeys,
                                                platform::ui::Binding<StringMap> transcriptionProviderStatusMessages,
                                                platform::ui::Binding<StringMap> transcriptionProviderAppIDs,
                                                platform::ui::Binding<StringMap> transcriptionProviderAccessTokens,
                                                std::function<void()> onPersistCredentials, std::function<void()> onValidateKey,
                                                std::function<void()> onConfigurationChanged, keelbase::AIProviderValidationState validationState,
                                                bool showsTransientVerifiedState, bool suppressInlineStatusMessage);

    // The draft bindings it hands out refer to it.
    TranscriptionModelConfigurationContentModel(const TranscriptionModelConfigurationContentModel&) = delete;
    TranscriptionModelConfigurationContentModel& operator=(const TranscriptionModelConfigurationContentModel&) = delete;

    static constexpr double configurationSectionSpacing = 14;

    const keelbase::TranscriptionProviderDescriptor& provider() const { return provider_; }
    SonatraSettingsModelProtocol& model() const { return model_; }
    bool isCloud() const { return provider_.backend.cloudProvider() != nullptr; }

    bool hasAdditionalControls() const;
    bool showsTranslateToggle() const;
    std::vector<std::string> primaryCloudOptionIDs() const;
    keelbase::ASRLanguageInputCapability languageCapability() const;
    bool showsLanguagePicker() const;
    bool showsRecognitionSection() const;
    bool showsRecognitionOptionControls() const;

    bool isRealtimeEnabled() const;
    void setRealtimeEnabled(bool enabled);
    void handleConfigurationChanged();

    // A draft typed changes nothing else until its editing ends (the entry loses the focus or
    // takes Return: endEditing; Verify): then the configuration counts as changed, once, and the
    // row may move to its group. Each keystroke stays in the entry.
    std::vector<CredentialField> credentialsFields();
    void endEditing();
    void clear(const CredentialField& field);
    void handleVerifyButtonPressed();
    VerifyButton verifyButton() const;

    // The provider's status text; while its primary credential is not known, that, never a
    // state that would say it is missing.
    std::string statusMessage() const;
    // What decides how the credential entries are drawn: the stored values known or not.
    std::string credentialsAvailability() const;
    std::optional<std::string> inlineStatusMessage() const;
    // Whether a credential's read failed, so the card offers to read the keychain again.
    bool offersReadAgain() const;
    void readAgain() const;
    std::optional<std::string> verificationErrorMessage() const;

    bool isVerificationErrorPopoverPresented = false;
    platform::ui::Binding<bool> verificationErrorPopoverBinding();

    void persistCredentials() const;

private:
    platform::ui::Binding<std::string> draftBinding(platform::ui::Binding<StringMap> drafts);
    std::optional<std::string> unavailable(const std::string& suffix) const;
    void changeConfigurationIfEdited();

    keelbase::TranscriptionProviderDescriptor provider_;
    SonatraSettingsModelProtocol& model_;
    platform::ui::Binding<StringMap> apiKeys_, statusMessages_, appIDs_, accessTokens_;
    std::function<void()> onPersistCredentials_, onValidateKey_, onConfigurationChanged_;
    keelbase::AIProviderValidationState validationState_;
    bool showsTransientVerifiedState_;
    bool suppressInlineStatusMessage_;
    bool isDraftEdited_ = false;
};

}  // namespace sonatrasettings

#pragma once

#include <sonatrasettings/StoredCredentialState.h>
#include <sonatrasettings/WeakSettingsModel.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>
#include <sonatrasettings/speechmodels/TranscriptionProviderPageFields.h>

#include <keelbase/providers/AIProviderValidationState.h>

#include <platform/ui/Binding.h>

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

class LocalModelMemoryWarningCoordinator;
class SonatraSettingsContainerState;
class SonatraSettingsModelProtocol;

// What both speech model pages do to speech providers: choose the one dictation uses, write the
// credential drafts to the credential store, verify a provider, keep its check state and status
// line current, install, cancel, delete and load local models. Every routine runs on the main
// thread and returns at once; the work that waits runs in tasks nobody cancels, which hold the
// container state and the coordinator and land their outcome there even after the page is
// gone; once the settings model is gone too they ask and write nothing more of it. The catalogue's variant differs in its status keys and follow-up steps. A value: copies
// share everything.
class TranscriptionProviderProcedure {
public:
    enum class Variant { recognitionModels, catalogue };
    using Descriptor = keelbase::TranscriptionProviderDescriptor;
    using Catalogue = TranscriptionModelsCatalogue::Catalogue;

    TranscriptionProviderProcedure(Variant variant, SonatraSettingsModelProtocol& model, std::shared_ptr<const Catalogue> catalogue,
                                   std::shared_ptr<SonatraSettingsContainerState> state,
                                   std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator, QPointer<TranscriptionProviderPageFields> page);

    Variant variant() const { return variant_; }
    const Catalogue& catalogue() const { return *catalogue_; }

    // The provider id's form: an id outside the catalogue counts as an API-key provider.
    std::string primaryCredentialSuffix(const std::string& providerID) const;
    // The check state every part of a row shows: the saved one, except that a cloud provider
    // whose primary credential is stored is never "not configured" but "not validated".
    keelbase::AIProviderValidationState transcriptionProviderValidationState(const std::string& providerID) const;
    bool hasPrimaryCredentialDraftOrStored(const std::string& providerID) const;
    bool hasPrimaryCredentialDraftOrStored(const Descriptor& provider) const;
    // Whether the keychain holds the primary credential: a draft not saved (yet) does not count.
    bool hasStoredPrimaryCredential(const Descriptor& provider) const;
    StoredCredentialState primaryCredentialState(const Descriptor& provider) const;
    // The cloud rows with a primary credential, drafted or stored, unfiltered.
    std::vector<std::string> configuredCloudProviderIDs() const;
    // Sorts the cloud rows into the page's groups: configured once the primary credential is
    // stored or typed, unreadable while it could not be read, available otherwise; a row still
    // being read stays where it was.
    void syncKnownConfiguredCloudProviders() const;
    // The same as what the keychain answers lands (a read, a save, a removal), except that a
    // typed credential moves nothing, so a row never moves away while its key is being typed.
    void followStoredCloudCredentials() const;

    // Says the credential is being saved until the keychain has answered, then nothing, or that
    // it was not saved and why; the drafts stay as typed either way.
    void persistDraftTranscriptionCredentials(const std::string& providerID) const;
    void validateTranscriptionProvider(const std::string& providerID) const;
    void markCloudProviderConfigurationChanged(const std::string& providerID) const;
    void updateTranscriptionProviderValidationState(const std::string& providerID, bool hasPrimaryCredential) const;
    void scheduleTransientVerifiedState(const std::string& providerID) const;

    void selectTranscriptionProvider(const Descriptor& provider) const;
    void applyTranscriptionProviderSelection(const Descriptor& provider) const;
    void installLocalTranscriptionModel(const std::string& modelID) const;
    void cancelLocalTranscriptionModelInstall(const std::string& modelID) const;
    void deleteLocalTranscriptionModel(const std::string& modelID) const;
    // Loads the provider's local model after the memory check; nothing for a cloud provider.
    void loadLocalTranscriptionModelIntoMemory(const Descriptor& provider) const;

    // The provider's "endpoint" option as text; a write stores it as typed and counts as a
    // configuration change.
    platform::ui::Binding<std::string> endpointBinding(const Descriptor& provider) const;

    static constexpr double transientVerifiedSeconds = 2;

private:
    // Both answer whether a value was stored (not removed, nor left alone while unknown).
    static QCoro::Task<bool> syncDraftTranscriptionCredentials(TranscriptionProviderProcedure self, std::string providerID);
    static QCoro::Task<bool> persistCredentialValue(TranscriptionProviderProcedure self, std::string text, std::string providerID,
                                                    std::string suffix, std::string primarySuffix);
    static std::optional<std::string> savedText(bool stored, const std::optional<std::string>& failure);
    bool hasPrimaryCredentialDraft(const Descriptor& provider) const;
    void regroupCloudProviders(bool draftsCount) const;
    static QCoro::Task<void> runPersistDrafts(TranscriptionProviderProcedure self, std::string providerID);
    static QCoro::Task<void> runValidation(TranscriptionProviderProcedure self, std::string providerID);
    static QCoro::Task<void> runSelection(TranscriptionProviderProcedure self, Descriptor provider);
    static QCoro::Task<void> runInstall(TranscriptionProviderProcedure self, std::string modelID);
    static QCoro::Task<void> runDelete(TranscriptionProviderProcedure self, std::string modelID);
    static QCoro::Task<void> runLoad(TranscriptionProviderProcedure self, Descriptor provider);
    static QCoro::Task<bool> askToProceed(TranscriptionProviderProcedure self, std::string modelName, std::string modelID);

    void selectAnotherInstalledModel(const Descriptor& deleted) const;
    void setProviderStatus(const std::string& providerID, const std::optional<std::string>& text) const;
    void setLocalStatus(const std::string& modelID, const std::optional<std::string>& text) const;
    void setInstalling(const std::string& modelID, bool installing) const;
    std::string installFirstText() const;

    Variant variant_;
    WeakSettingsModel model_;
    std::shared_ptr<const Catalogue> catalogue_;
    std::shared_ptr<SonatraSettingsContainerState> state_;
    std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator_;
    QPointer<TranscriptionProviderPageFields> page_;
};

}  // namespace sonatrasettings

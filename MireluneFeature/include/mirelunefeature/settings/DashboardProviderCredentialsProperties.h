#pragma once

#include <mirelunefeature/dashboard/Observed.h>

#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>
#include <sonatrasettings/StoredCredentialState.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <string>

namespace mirelunefeature {

// The provider pages' observable state, kept by DashboardProviderCredentials and re-exposed by
// the dashboard under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES.
#define MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(X)                                               \
    /* Keychain reads landed so far: what the settings pages know of the stored credentials. */ \
    X(stored, std::uint64_t, storedCredentialReads, 0)

// The provider pages' steps, declared by DashboardProviderCredentials and forwarded by the
// dashboard: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_PROVIDER_CREDENTIALS_MEMBERS(X)                                                                          \
    /* Speech provider secrets, kept trimmed under "provider.<id>.<suffix>" (a field credential's older reference is */ \
    /* read second and removed by the next save), and the provider check. Store errors pass to the caller; a failed */  \
    /* check is stored, then thrown. The synchronous reads answer from what is known, the keychain being read on its */ \
    /* own thread; each landing changes storedCredentialReads. */                                                        \
    X(QCoro::Task<void>, saveTranscriptionProviderAPIKey, (std::string key, std::string providerID),                     \
      (std::move(key), std::move(providerID)), )                                                                         \
    X(QCoro::Task<void>, deleteTranscriptionProviderAPIKey, (std::string providerID), (std::move(providerID)), )        \
    X(QCoro::Task<void>, saveTranscriptionProviderCredential, (std::string value, std::string providerID, std::string suffix), \
      (std::move(value), std::move(providerID), std::move(suffix)), )                                                    \
    X(QCoro::Task<void>, deleteTranscriptionProviderCredential, (std::string providerID, std::string suffix),            \
      (std::move(providerID), std::move(suffix)), )                                                                      \
    X(bool, hasStoredTranscriptionProviderCredential, (const std::string& providerID, const std::string& suffix),        \
      (providerID, suffix), const)                                                                                       \
    X(std::optional<std::string>, storedTranscriptionProviderCredential, (const std::string& providerID, const std::string& suffix), \
      (providerID, suffix), const)                                                                                       \
    X(sonatrasettings::StoredCredentialState, transcriptionProviderCredentialState,                                      \
      (const std::string& providerID, const std::string& suffix), (providerID, suffix), const)                           \
    /* Every credential whose read failed is read again, reading meanwhile. */                                           \
    X(void, readStoredCredentialsAgain, (), (), )                                                                        \
    X(QCoro::Task<void>, validateTranscriptionProvider, (std::string providerID), (std::move(providerID)), )            \
    /* Language-model provider secrets by configuration id, the model lists, the debugger's traced listing and the */   \
    /* chat check. Each outcome lands in the configuration's lastValidation, found again by id when it arrives; what */ \
    /* fails is masked, stored and thrown. */                                                                            \
    X(bool, hasStoredAIProviderAPIKey, (const std::string& configurationID), (configurationID), const)                   \
    X(std::optional<std::string>, storedAIProviderAPIKey, (const std::string& configurationID), (configurationID), const) \
    X(sonatrasettings::StoredCredentialState, aiProviderAPIKeyState, (const std::string& configurationID),               \
      (configurationID), const)                                                                                          \
    X(QCoro::Task<void>, saveAIProviderAPIKey, (std::string key, std::string configurationID),                           \
      (std::move(key), std::move(configurationID)), )                                                                    \
    X(QCoro::Task<void>, deleteAIProviderAPIKey, (std::string configurationID), (std::move(configurationID)), )         \
    /* Answers the header's reference, also when an empty value deleted the item. */                                     \
    X(QCoro::Task<std::string>, saveAIProviderCustomHeaderSecret, (std::string value, std::string configurationID, std::string headerID), \
      (std::move(value), std::move(configurationID), std::move(headerID)), )                                             \
    X(QCoro::Task<void>, deleteAIProviderCustomHeaderSecret, (std::string configurationID, std::string headerID),        \
      (std::move(configurationID), std::move(headerID)), )                                                               \
    /* By provider reference (a configuration id, else a provider id). */                                                \
    X(QCoro::Task<void>, refreshAIProviderModelsOfProvider, (std::string providerID), (std::move(providerID)), )        \
    X(QCoro::Task<void>, refreshAIProviderModels, (std::string configurationID), (std::move(configurationID)), )        \
    X(QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult>, debugAIProviderModelDiscovery,                         \
      (std::string configurationID), (std::move(configurationID)), )                                                     \
    X(QCoro::Task<void>, validateAIProviderOfProvider, (std::string providerID), (std::move(providerID)), )             \
    /* Also takes a provider id or text with white space around it. */                                                   \
    X(QCoro::Task<void>, validateAIProvider, (std::string configurationID), (std::move(configurationID)), )

}  // namespace mirelunefeature

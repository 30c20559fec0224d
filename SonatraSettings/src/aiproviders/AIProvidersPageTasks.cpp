/*
 * Runs the slow work of the AI providers page as QCoro coroutines: saving and deleting secrets,
 * checking a provider, listing its models and deleting it. The start functions take their
 * arguments by value and drop the task, so the work goes on after the page closes. A save goes to
 * the keychain first, then into the configuration held by the model, then into the drafts and
 * status lines of the shared container state. The model can disappear during any co_await, so it
 * is tested again before its next use.
 */
#include "AIProvidersPageContext.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/ModelFavoritesStorage.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/Scheduler.h>

#include <base/Error.h>
#include <base/Localizer.h>
#include <base/Text.h>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>

namespace sonatrasettings {

using keelbase::AIProviderConfiguration;
using keelbase::AIProviderCustomHeader;

// The change and its announcement belong together, so several values set in one call are announced
// once. As a nested type, Context may reach the page's private members.
void AIProvidersSettingsPageModel::Context::withPage(const std::function<void(ViewState&)>& change) const {
    if (!page) return;
    change(page->view_);
    page->announce();
}

namespace {

using StringMap = SonatraSettingsContainerState::StringMap;
using StringMapRead = const StringMap& (SonatraSettingsContainerState::*)() const;
using StringMapWrite = void (SonatraSettingsContainerState::*)(const StringMap&);

// One entry of a map the page keeps in the container's state; empty where there is none.
std::string mapEntry(const SonatraSettingsContainerState& state, StringMapRead read, const std::string& key) {
    // The map is chosen by a pointer to its getter, which lets one function serve keys, header
    // values and status messages. A missing key and a stored empty string look the same to the
    // caller.
    const auto& entries = (state.*read)();
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}

void setMapEntry(SonatraSettingsContainerState& state, StringMapRead read, StringMapWrite write, const std::string& key,
                 const std::string& value) {
    // The map is copied, changed and handed back whole through its setter. No co_await lies
    // between reading and writing, so no other task's entry is lost in between. An empty value
    // stays in the map as an entry.
    auto entries = (state.*read)();
    entries[key] = value;
    (state.*write)(entries);
}

}  // namespace

std::string AIProvidersSettingsPageModel::Context::apiKey(const std::string& id) const {
    return mapEntry(*state, &SonatraSettingsContainerState::aiProviderAPIKeys, id);
}

void AIProvidersSettingsPageModel::Context::setAPIKey(const std::string& id, const std::string& draft) const {
    setMapEntry(*state, &SonatraSettingsContainerState::aiProviderAPIKeys, &SonatraSettingsContainerState::setAIProviderAPIKeys, id, draft);
}

// Header drafts are keyed by the header's id alone, without the provider's, so these ids must
// differ across all providers.
std::string AIProvidersSettingsPageModel::Context::headerValue(const std::string& headerID) const {
    return mapEntry(*state, &SonatraSettingsContainerState::aiProviderCustomHeaderValues, headerID);
}

void AIProvidersSettingsPageModel::Context::setHeaderValue(const std::string& headerID, const std::string& draft) const {
    setMapEntry(*state, &SonatraSettingsContainerState::aiProviderCustomHeaderValues,
                &SonatraSettingsContainerState::setAIProviderCustomHeaderValues, headerID, draft);
}

void AIProvidersSettingsPageModel::Context::setStatus(const std::string& id, const std::string& message) const {
    setMapEntry(*state, &SonatraSettingsContainerState::aiProviderStatusMessages,
                &SonatraSettingsContainerState::setAIProviderStatusMessages, id, message);
}

void AIProvidersSettingsPageModel::Context::setRefreshing(const std::string& id, bool refreshing) const {
    // The ids form a set, so marking a provider twice or clearing one that is not marked does no
    // harm.
    auto ids = state->refreshingAIProviderIDs();
    if (refreshing)
        ids.insert(id);
    else
        ids.erase(id);
    state->setRefreshingAIProviderIDs(ids);
}

// Returns a copy. Changes to it do not reach the model; those go through updateConfiguration().
std::optional<AIProviderConfiguration> AIProvidersSettingsPageModel::Context::configuration(const std::string& id) const {
    if (!model) return std::nullopt;
    for (const auto& configuration : model->sonatraSettings().aiProviderConfigurations)
        if (configuration.id == id) return configuration;
    return std::nullopt;
}

// Reads the settings at the time of the call and changes one entry in them, so edits made while a
// task was waiting are kept. With an unknown id, update is not called and nothing is written.
// update runs before this returns, so it may capture locals by reference.
void AIProvidersSettingsPageModel::Context::updateConfiguration(const std::string& id, const std::function<void(AIProviderConfiguration&)>& update) const {
    if (!model) return;
    auto settings = model->sonatraSettings();
    auto& list = settings.aiProviderConfigurations;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& configuration) { return configuration.id == id; });
    if (found == list.end()) return;
    update(*found);
    model->setSonatraSettings(settings);
}

void AIProvidersSettingsPageModel::Context::updateHeader(const std::string& id, const std::string& headerID,
                                 const std::function<void(AIProviderCustomHeader&)>& update) const {
    updateConfiguration(id, [&](AIProviderConfiguration& configuration) {
        auto& headers = configuration.customHeaders;
        const auto found = std::find_if(headers.begin(), headers.end(), [&](const auto& header) { return header.id == headerID; });
        if (found == headers.end()) return;
        update(*found);
        // The name is trimmed after every update, whatever it changed: " X-Key " becomes "X-Key".
        found->name = base::trimmed(found->name);
    });
}

// Replaces the drafts of one provider with what is stored, so text typed and not yet saved is
// lost. The key appears in plain text only while the page exists and shows it; otherwise the mask
// stands for it.
void AIProvidersSettingsPageModel::Context::updateDrafts(const std::string& id) const {
    const auto configuration = this->configuration(id);
    if (!configuration) return;
    if (model->hasStoredAIProviderAPIKey(id))
        setAPIKey(id, isAPIKeyVisible() ? model->storedAIProviderAPIKey(id).value_or("") : apiKeyMaskString);
    else
        setAPIKey(id, "");
    // A secret header with a keychain reference shows the mask, and any other header its plain
    // value or an empty field. All headers go into one copy, so the container's setter is called
    // once.
    auto drafts = state->aiProviderCustomHeaderValues();
    for (const auto& header : configuration->customHeaders)
        drafts[header.id] = header.isSecret && header.valueKeychainReference ? apiKeyMaskString : header.nonSecretValue.value_or("");
    state->setAIProviderCustomHeaderValues(drafts);
}

// When remote services are allowed, nothing is held back. Otherwise a provider without a
// descriptor counts as remote, because nothing shows that it is local.
bool AIProvidersSettingsPageModel::Context::isKeptOffTheNetwork(const AIProviderConfiguration& configuration) const {
    if (mirelunestorage::AppPrivacySettings::allowsRemoteLLM(*defaults)) return false;
    const auto template_ = aiproviderpage::descriptor(configuration.providerID);
    return !template_ || mirelunestorage::AppPrivacySettings::isRemoteAIProvider(*template_, configuration);
}

namespace aiproviderpage {

namespace {

// Outside the coroutines, so that no braced list is made in a co_await expression.
std::string failureText(std::string_view key, const std::string& message) { return localizedFormat(key, {message}); }

// Makes a change to the keychain; when it fails, the provider's status says why, in
// `errorFormat`. Answers whether the change was made.
QCoro::Task<bool> keychainChanged(Context context, std::string id, const char* errorFormat, std::function<QCoro::Task<void>()> change) {
    // The function is a parameter, so it lives in this coroutine's frame and a lambda's captures
    // last until the awaited change ends. What it captured by reference belongs to the caller,
    // which must be awaiting this task.
    try {
        auto changing = change();
        co_await std::move(changing);
        co_return true;
    } catch (const base::Error& error) {
        context.setStatus(id, failureText(errorFormat, error.message()));
    }
    co_return false;
}

// Keeps what a change answers in `answer`, which outlives the change.
QCoro::Task<void> answerInto(QCoro::Task<std::string> change, std::string& answer) { answer = co_await std::move(change); }

// The second argument is the plural ending: 1 gives an empty one, 0 and 2 give "s".
std::string foundModelsText(std::size_t count) {
    return localizedFormat("AIProviders.FoundModelsFormat", {std::to_string(count), count == 1 ? "" : "s"});
}

// A drafted secret the keychain did not store, in the words of the save that failed: a listing or
// a check that had to store it first says that, never that it failed itself.
struct DraftNotStored {
    std::string status;
};

// Turns the error of a save into DraftNotStored, so the caller can tell it from a base::Error of
// the check that follows. DraftNotStored does not derive from base::Error, so whoever awaits this
// has to catch both.
QCoro::Task<void> storing(QCoro::Task<void> save, const char* errorFormat) {
    try {
        co_await std::move(save);
    } catch (const base::Error& error) {
        throw DraftNotStored{failureText(errorFormat, error.message())};
    }
}

// Stores the key and the secret header values typed and not yet stored, in that order; throws
// DraftNotStored at the first that fails, so nothing after it is stored or sent.
QCoro::Task<void> storeDraftedCredentials(Context context, AIProviderConfiguration configuration) {
    // The model must still be there on entry, as the first save uses it without a test.
    const std::string key = context.apiKey(configuration.id);
    // A draft holding the mask stands for a key already in the keychain; saving it would replace
    // the real key with mask characters.
    if (isToStore(key)) {
        auto savingAIProviderAPIKey = storing(context.model->saveAIProviderAPIKey(key, configuration.id), "AIProviders.KeychainErrorFormat");
        co_await std::move(savingAIProviderAPIKey);
        // Visibility is asked after the save, so a switch flipped in the meantime counts.
        context.setAPIKey(configuration.id, context.isAPIKeyVisible() ? key : AIProvidersSettingsPageModel::apiKeyMaskString);
    }
    // Walks the copy in this coroutine's frame, so the loop stays valid while updateHeader()
    // changes the stored configuration.
    for (const auto& header : configuration.customHeaders) {
        if (!header.isSecret) continue;
        const std::string value = context.headerValue(header.id);
        if (!isToStore(value)) continue;
        // An earlier save may have outlived the model. Returning without an error is enough, since
        // the callers test the model themselves.
        if (!context.model) co_return;
        // Lives in this frame, which outlasts the awaited save that writes to it.
        std::string reference;
        auto savingAIProviderCustomHeaderSecret =
            storing(answerInto(context.model->saveAIProviderCustomHeaderSecret(value, configuration.id, header.id), reference),
                    "AIProviders.HeaderKeychainErrorFormat");
        co_await std::move(savingAIProviderCustomHeaderSecret);
        // From here on the header refers to its keychain item. The plain value is cleared so that
        // the secret does not remain in the settings as well.
        context.updateHeader(configuration.id, header.id, [&](AIProviderCustomHeader& stored) {
            stored.valueKeychainReference = reference;
            stored.nonSecretValue.reset();
            stored.isSecret = true;
        });
        context.setHeaderValue(header.id, AIProvidersSettingsPageModel::apiKeyMaskString);
    }
}

QCoro::Task<void> providerValidation(Context context, AIProviderConfiguration configuration) {
    // Empty means success, and the ready text is used at the end.
    std::optional<std::string> status;
    try {
        // Drafts are stored first because the check receives only the provider's id and cannot see
        // what was typed.
        auto storingDraftedCredentials = storeDraftedCredentials(context, configuration);
        co_await std::move(storingDraftedCredentials);
        if (!context.model) co_return;
        auto validatingAIProvider = context.model->validateAIProvider(configuration.id);
        co_await std::move(validatingAIProvider);
    } catch (const DraftNotStored& notStored) {
        status = notStored.status;
    } catch (const base::Error& error) {
        status = failureText("AIProviders.ValidationFailedFormat", error.message());
    }
    context.setStatus(configuration.id, status.value_or(localizedText("AIProviders.ProviderReadyStatus")));
}

// persistDraftCredentials is false after a key save, when the key is already in the keychain;
// secret header drafts then stay as typed.
QCoro::Task<void> modelRefresh(Context context, AIProviderConfiguration configuration, bool persistDraftCredentials) {
    std::optional<std::string> failure;
    try {
        if (persistDraftCredentials) {
            auto storingDraftedCredentials = storeDraftedCredentials(context, configuration);
            co_await std::move(storingDraftedCredentials);
        }
        if (!context.model) co_return;
        auto refreshingAIProviderModels = context.model->refreshAIProviderModels(configuration.id);
        co_await std::move(refreshingAIProviderModels);
    } catch (const DraftNotStored& notStored) {
        failure = notStored.status;
    } catch (const base::Error& error) {
        failure = failureText("AIProviders.RefreshFailedFormat", error.message());
    }
    if (failure) {
        context.setStatus(configuration.id, *failure);
    } else {
        // A listing that worked also removes the error left by an earlier connection test.
        context.withPage([](AIProvidersSettingsPageModel::ViewState& view) { view.testRequestError.reset(); });
        // The argument dates from before the refresh, so the count is read from the stored
        // configuration. If that is gone, the count is 0.
        const auto refreshed = context.configuration(configuration.id);
        const std::size_t count = refreshed ? refreshed->discoveredModels.size() : 0;
        context.setStatus(configuration.id, foundModelsText(count));
    }
    // Both a success and a caught failure get here, so a failed listing does not leave the
    // provider shown as loading.
    context.setRefreshing(configuration.id, false);
}

// Performs the same steps as providerValidation(), but reports to the page's test values instead
// of the status line. Only a draft that could not be stored goes to the status line.
QCoro::Task<void> connectionTest(Context context, AIProviderConfiguration configuration) {
    std::optional<std::string> failure;
    try {
        auto storingDraftedCredentials = storeDraftedCredentials(context, configuration);
        co_await std::move(storingDraftedCredentials);
        if (!context.model) co_return;
        auto validatingAIProvider = context.model->validateAIProvider(configuration.id);
        co_await std::move(validatingAIProvider);
    } catch (const DraftNotStored& notStored) {
        // Nothing was sent: the key row says what was not stored, the test nothing.
        context.setStatus(configuration.id, notStored.status);
        context.withPage([](AIProvidersSettingsPageModel::ViewState& view) { view.testStatus = TestStatus::idle; });
        co_return;
    } catch (const base::Error& error) {
        failure = error.message();
    }
    if (failure) {
        // Error and idle state are set in one call, so the page never announces one without the
        // other.
        context.withPage([&](AIProvidersSettingsPageModel::ViewState& view) {
            view.testRequestError = *failure;
            view.testStatus = TestStatus::idle;
        });
        co_return;
    }
    context.withPage([](AIProvidersSettingsPageModel::ViewState& view) {
        view.testRequestError.reset();
        view.testStatus = TestStatus::success;
    });
    // The success mark stays for testSuccessDuration and then returns to idle. A cancelled pause
    // only shortens that time, so the error is swallowed and the reset below still runs.
    try {
        auto pause = platform::Scheduler::shared().sleep(platform::Duration(AIProvidersSettingsPageModel::testSuccessDuration));
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
    }
    context.withPage([](AIProvidersSettingsPageModel::ViewState& view) { view.testStatus = TestStatus::idle; });
}

QCoro::Task<void> delayedCheck(Context context, base::CancellationToken token, std::string id, bool refresh) {
    try {
        auto pause = platform::Scheduler::shared().sleep(platform::Duration(AIProvidersSettingsPageModel::autoCheckDelay), token);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        co_return;
    }
    // The token can be cancelled after the pause has ended but before this coroutine resumes,
    // which raises no error. This is the last point where cancelling helps, as the check itself
    // does not get the token.
    if (token.isCancelled()) co_return;
    // Only the id was carried through the delay, so the check looks up the configuration as it is
    // now.
    if (refresh)
        aiproviderpage::refresh(context, id, true);
    else
        validate(context, id);
}

QCoro::Task<void> apiKeySave(Context context, std::string id, std::string draft) {
    // The lambda refers to id, draft and context in this frame, which stays alive because the task
    // is awaited below.
    auto saving = keychainChanged(context, id, "AIProviders.KeychainErrorFormat", [&] { return context.model->saveAIProviderAPIKey(draft, id); });
    // On failure the typed text stays beside the error, so the user sees what was not stored.
    if (!co_await std::move(saving)) co_return;
    // A draft of blanks only counts as a removal: the field is emptied, the status says so, and no
    // listing is started.
    if (base::trimmed(draft).empty()) {
        context.setAPIKey(id, "");
        context.setStatus(id, localizedText("AIProviders.KeyRemovedStatus"));
        co_return;
    }
    context.setAPIKey(id, context.isAPIKeyVisible() ? draft : AIProvidersSettingsPageModel::apiKeyMaskString);
    context.setStatus(id, localizedText("AIProviders.KeySavedStatus"));
    // Comes last because refresh() writes its own status over the saved one. If it declines to
    // start, for example under full privacy, the saved status stays visible. Passing false avoids
    // storing the same key twice.
    refresh(context, id, false);
}

// Draft and status change only after the keychain has deleted the key; on failure the field stays
// as it was beside the error.
QCoro::Task<void> apiKeyDeletion(Context context, std::string id) {
    auto deleting = keychainChanged(context, id, "AIProviders.KeychainErrorFormat", [&] { return context.model->deleteAIProviderAPIKey(id); });
    if (!co_await std::move(deleting)) co_return;
    context.setAPIKey(id, "");
    context.setStatus(id, localizedText("AIProviders.KeyRemovedStatus"));
}

QCoro::Task<void> headerSecretSave(Context context, std::string id, std::string headerID, std::string draft) {
    std::string reference;
    auto saving = keychainChanged(context, id, "AIProviders.HeaderKeychainErrorFormat",
                                  [&] { return answerInto(context.model->saveAIProviderCustomHeaderSecret(draft, id, headerID), reference); });
    if (!co_await std::move(saving)) co_return;
    // Decides all that follows: "abc" gives the header its reference and the field the mask, while
    // "  " clears both. The header remains marked as secret either way.
    const bool stored = !base::trimmed(draft).empty();
    context.updateHeader(id, headerID, [&](AIProviderCustomHeader& header) {
        header.valueKeychainReference = stored ? std::optional(reference) : std::nullopt;
        header.nonSecretValue.reset();
        header.isSecret = true;
    });
    context.setHeaderValue(headerID, stored ? AIProvidersSettingsPageModel::apiKeyMaskString : "");
    context.setStatus(id, localizedText(stored ? "AIProviders.HeaderSavedStatus" : "AIProviders.HeaderRemovedStatus"));
}

// Leaves isSecret and the plain value alone and writes no status on success.
QCoro::Task<void> headerSecretDeletion(Context context, std::string id, std::string headerID) {
    auto deleting = keychainChanged(context, id, "AIProviders.HeaderKeychainErrorFormat",
                                    [&] { return context.model->deleteAIProviderCustomHeaderSecret(id, headerID); });
    if (!co_await std::move(deleting)) co_return;
    // The item is gone, so the header no longer names it: turning the switch on again shows an
    // empty field rather than the mask of a value that does not exist.
    context.updateHeader(id, headerID, [](AIProviderCustomHeader& header) { header.valueKeychainReference.reset(); });
    context.setHeaderValue(headerID, "");
}

// Secrets go first and the configuration last. If the keychain refuses, the configuration and its
// header references are still there, so the deletion can be tried again.
QCoro::Task<void> providerDeletion(Context context, std::string id) {
    // Copied before anything is removed, because the header ids are needed both for the keychain
    // and for clearing the drafts at the end.
    const auto configuration = context.configuration(id);
    std::optional<std::string> failure;
    try {
        auto deletingAIProviderAPIKey = context.model->deleteAIProviderAPIKey(id);
        co_await std::move(deletingAIProviderAPIKey);
    } catch (const base::Error& error) {
        failure = failureText("AIProviders.KeychainErrorFormat", error.message());
    }
    // The first failure ends the deletion, and its message is the one shown.
    if (configuration && !failure) {
        for (const auto& header : configuration->customHeaders) {
            if (!context.model) co_return;
            try {
                auto deletingAIProviderCustomHeaderSecret = context.model->deleteAIProviderCustomHeaderSecret(id, header.id);
                co_await std::move(deletingAIProviderCustomHeaderSecret);
            } catch (const base::Error& error) {
                failure = failureText("AIProviders.HeaderKeychainErrorFormat", error.message());
            }
            if (failure) break;
        }
    }
    if (failure) {
        context.setStatus(id, *failure);
        co_return;
    }
    if (!context.model) co_return;

    // Read only after the last co_await, so settings changed while the keychain was busy are not
    // overwritten with old ones.
    auto settings = context.model->sonatraSettings();
    std::erase_if(settings.aiProviderConfigurations, [&](const auto& stored) { return stored.id == id; });
    // If the deleted provider was selected, the first remaining one takes its place: deleting b
    // from a, b, c selects a. A selection elsewhere stays.
    if (settings.selectedAIProviderID == id)
        settings.selectedAIProviderID = settings.aiProviderConfigurations.empty() ? "" : settings.aiProviderConfigurations.front().id;
    context.model->setSonatraSettings(settings);
    // Must follow setSonatraSettings(), because it reads the configuration back from the model. It
    // fills the fields of the provider that is now selected.
    context.updateDrafts(settings.selectedAIProviderID);

    // Favorites, key draft and status are kept under the provider's id, so a provider added later
    // with the same id would otherwise inherit them. Entries are erased here, where setAPIKey() or
    // setStatus() would leave empty ones behind.
    mirelunestorage::ModelFavoritesStorage::defaultsKey(id).reset(*context.defaults);
    auto keys = context.state->aiProviderAPIKeys();
    keys.erase(id);
    context.state->setAIProviderAPIKeys(keys);
    auto messages = context.state->aiProviderStatusMessages();
    messages.erase(id);
    context.state->setAIProviderStatusMessages(messages);
    if (configuration) {
        // Header drafts are keyed by header and not by provider, so they can be found only through
        // the copy taken at the start.
        auto values = context.state->aiProviderCustomHeaderValues();
        for (const auto& header : configuration->customHeaders) values.erase(header.id);
        context.state->setAIProviderCustomHeaderValues(values);
    }
}

}  // namespace

std::string localizedText(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments) {
    return base::formatLocalized(localizedText(key), arguments);
}

bool isToStore(const std::string& draft) { return !draft.empty() && !AIProvidersSettingsPageModel::holdsMask(draft); }

const std::vector<keelbase::AIProviderDescriptor>& descriptors() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto table = keelbase::SonatraDefaults::aiProviderDescriptors();
    return table;
}

std::optional<keelbase::AIProviderDescriptor> descriptor(const std::string& providerID) {
    for (const auto& row : descriptors())
        if (row.id == providerID) return row;
    return std::nullopt;
}

// Returns without touching the status when the model or the provider is gone, or when privacy
// settings keep the provider off the network.
void validate(const Context& context, const std::string& id) {
    if (!context.model) return;
    const auto configuration = keelbase::configuration(context.model->sonatraSettings().aiProviderConfigurations, id);
    if (!configuration || context.isKeptOffTheNetwork(*configuration)) return;
    // Has to come before the start: a QCoro task runs at once up to its first suspension and may
    // already write its result, which this text would then cover.
    context.setStatus(configuration->id, localizedText("AIProviders.ValidatingProviderStatus"));
    startValidation(context, *configuration);
}

void refresh(const Context& context, const std::string& id, bool persistDraftCredentials) {
    const auto configuration = context.configuration(id);
    if (!configuration || context.isKeptOffTheNetwork(*configuration)) return;
    // Set before the task starts, for the same reason as the status; modelRefresh() takes the mark
    // away when it ends.
    context.setRefreshing(configuration->id, true);
    context.setStatus(configuration->id, localizedText("AIProviders.RefreshingModelListStatus"));
    startRefresh(context, *configuration, persistDraftCredentials);
}

// A dropped QCoro task runs on and frees itself when it ends; each of these catches what it
// expects, so nothing is left to rethrow.
void startValidation(Context context, AIProviderConfiguration configuration) { providerValidation(std::move(context), std::move(configuration)); }
// The arguments are moved into the coroutine's own parameters. A reference would dangle, since
// this function returns at the task's first suspension.
void startRefresh(Context context, AIProviderConfiguration configuration, bool persistDraftCredentials) {
    modelRefresh(std::move(context), std::move(configuration), persistDraftCredentials);
}
void startTest(Context context, AIProviderConfiguration configuration) { connectionTest(std::move(context), std::move(configuration)); }
// The task gets its own token; the caller cancels the delay through the source that token belongs
// to.
void startDelayedCheck(Context context, base::CancellationToken token, std::string id, bool refresh) {
    delayedCheck(std::move(context), std::move(token), std::move(id), refresh);
}
void startAPIKeySave(Context context, std::string id, std::string draft) { apiKeySave(std::move(context), std::move(id), std::move(draft)); }
void startAPIKeyDeletion(Context context, std::string id) { apiKeyDeletion(std::move(context), std::move(id)); }
void startHeaderSecretSave(Context context, std::string id, std::string headerID, std::string draft) {
    headerSecretSave(std::move(context), std::move(id), std::move(headerID), std::move(draft));
}
void startHeaderSecretDeletion(Context context, std::string id, std::string headerID) {
    headerSecretDeletion(std::move(context), std::move(id), std::move(headerID));
}
void startProviderDeletion(Context context, std::string id) { providerDeletion(std::move(context), std::move(id)); }

}  // namespace aiproviderpage

}  // namespace sonatrasettings

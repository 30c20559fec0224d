#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include "AIProvidersPageContext.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/ModelFavoritesStorage.h>

#include <platform/Scheduler.h>
#include <platform/ui/Notifier.h>

#include <base/Text.h>
#include <base/URL.h>
#include <base/UUID.h>

#include <algorithm>

namespace sonatrasettings {

using keelbase::AIProviderCategory;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderCustomHeader;
using keelbase::AIProviderDescriptor;
namespace page = aiproviderpage;
namespace Privacy = mirelunestorage::AppPrivacySettings;

namespace {

std::string entryOf(const std::map<std::string, std::string>& entries, const std::string& key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}

const AIProviderConfiguration* findConfiguration(const std::vector<AIProviderConfiguration>& list, const std::string& id) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& configuration) { return configuration.id == id; });
    return found == list.end() ? nullptr : &*found;
}

long long modelCount(const std::vector<AIProviderConfiguration>& group) {
    long long count = 0;
    for (const auto& configuration : group) count += static_cast<long long>(configuration.discoveredModels.size());
    return count;
}

// The draft an edit leaves: what it typed where the draft was the mask.
std::string editOfDraft(const std::string& draft, const std::string& edited) {
    const bool typedOver = draft == AIProvidersSettingsPageModel::apiKeyMaskString && edited != draft;
    return typedOver ? AIProvidersSettingsPageModel::typedOverMask(edited) : edited;
}

bool isCompatibleTemplate(const std::string& providerID) {
    return providerID == "openai-compatible" || providerID == "anthropic-compatible";
}

}  // namespace

const std::string AIProvidersSettingsPageModel::apiKeyMaskString = [] {
    std::string mask;
    for (int i = 0; i < 32; ++i) mask += apiKeyMaskCharacter;
    return mask;
}();

bool AIProvidersSettingsPageModel::holdsMask(const std::string& draft) { return draft.find(apiKeyMaskCharacter) != std::string::npos; }

std::string AIProvidersSettingsPageModel::typedOverMask(const std::string& edited) {
    const std::string_view mark = apiKeyMaskCharacter;
    std::string typed;
    for (std::size_t at = 0; at < edited.size();) {
        if (edited.compare(at, mark.size(), mark) == 0) {
            at += mark.size();
        } else {
            typed += edited[at++];
        }
    }
    return typed;
}

AIProvidersSettingsPageModel::AIProvidersSettingsPageModel(SonatraSettingsModelProtocol& model,
                                                           std::shared_ptr<SonatraSettingsContainerState> state,
                                                           platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), model_(model), state_(std::move(state)), defaults_(defaults) {
    fullPrivacy_ = !Privacy::allowsRemoteLLM(defaults_);
    seen_ = seenNow();
    const auto watch = [this](const auto* sender, auto signal) { connect(sender, signal, this, &AIProvidersSettingsPageModel::observe); };
    connect(&model_.changes(), &platform::ui::Notifier::changed, this, [this] {
        if (modelShowsOtherThanSeen()) observe();
    });
    watch(state_.get(), &SonatraSettingsContainerState::aiProviderAPIKeysChanged);
    watch(state_.get(), &SonatraSettingsContainerState::aiProviderCustomHeaderValuesChanged);
    watch(state_.get(), &SonatraSettingsContainerState::aiProviderStatusMessagesChanged);
    watch(state_.get(), &SonatraSettingsContainerState::refreshingAIProviderIDsChanged);
    auto& center = base::NotificationCenter::defaultCenter();
    privacyObserver_ = base::ObserverRegistration(
        center, center.addObserver(
                    mirelunestorage::mirelunePrivacySettingsChanged,
                    [self = QPointer(this)](const base::Notification&) {
                        if (self) self->observe();
                    }));
}

AIProvidersSettingsPageModel::~AIProvidersSettingsPageModel() = default;

AIProvidersSettingsPageModel::Context AIProvidersSettingsPageModel::context() const {
    return {WeakSettingsModel(model_), state_, QPointer(const_cast<AIProvidersSettingsPageModel*>(this)), &defaults_};
}

// Lifecycle and change handlers

AIProvidersSettingsPageModel::Seen AIProvidersSettingsPageModel::seenNow() const {
    const auto& settings = model_.sonatraSettings();
    const std::string& id = settings.selectedAIProviderID;
    return {id, settings.aiProviderConfigurations, state_->aiProviderAPIKeys(), state_->aiProviderCustomHeaderValues(),
            model_.aiProviderAPIKeyState(id), model_.hasStoredAIProviderAPIKey(id)};
}

// Compared in place, without a copy of the configurations, as it runs at every change of the model.
bool AIProvidersSettingsPageModel::modelShowsOtherThanSeen() const {
    const auto& settings = model_.sonatraSettings();
    const std::string& id = settings.selectedAIProviderID;
    return id != seen_.selectedID || settings.aiProviderConfigurations != seen_.configurations ||
           model_.aiProviderAPIKeyState(id) != seen_.apiKeyState || model_.hasStoredAIProviderAPIKey(id) != seen_.hasStoredAPIKey;
}

void AIProvidersSettingsPageModel::appear() {
    // Taken before the reloads, so what they change reaches the handlers.
    seen_ = seenNow();
    const std::string id = seen_.selectedID;
    updateDraftValues(id);
    loadFavorites(id);
    view_.modelSearchQuery.clear();
    view_.selectedFilters.clear();
    updateFilterTags(id);
    observe();
}

void AIProvidersSettingsPageModel::disappear() {
    view_ = ViewState{};
    announce();
}

void AIProvidersSettingsPageModel::observe() {
    // A write inside a handler signals again; it is seen on the next pass, not in the middle of this one.
    if (observing_) {
        observeAgain_ = true;
        return;
    }
    observing_ = true;
    do {
        observeAgain_ = false;
        fullPrivacy_ = !Privacy::allowsRemoteLLM(defaults_);
        const Seen old = std::move(seen_);
        seen_ = seenNow();
        runChangeHandlers(old, seen_);
    } while (observeAgain_);
    observing_ = false;
    const auto selected = selectedConfiguration();
    renderedSelectionID_ = selected ? std::optional(selected->id) : std::nullopt;
    announce();
}

void AIProvidersSettingsPageModel::runChangeHandlers(const Seen& old, const Seen& now) {
    const std::string& id = now.selectedID;
    if (old.selectedID != id) resetForSelection(id);
    // The stored key has been read: the field shows it (or nothing) from now on.
    else if (!old.apiKeyState.isKnown() && now.apiKeyState.isKnown()) updateDraftValues(id);

    const auto* selected = findConfiguration(now.configurations, id);
    if (old.configurations != now.configurations) {
        if (selected) updateFilterTags(id);
        const auto* before = findConfiguration(old.configurations, id);
        if (selected && before && before->baseURL != selected->baseURL) scheduleAutoValidation(id);
    }

    if (selected && old.apiKeys != now.apiKeys) {
        const std::string typed = entryOf(now.apiKeys, id);
        if (page::isToStore(typed) && typed != entryOf(old.apiKeys, id) && typed != model_.storedAIProviderAPIKey(id).value_or(""))
            scheduleAutoModelRefresh(id);
    }

    if (selected && old.headerValues != now.headerValues) {
        for (const auto& header : selected->customHeaders) {
            const std::string typed = entryOf(now.headerValues, header.id);
            if (!page::isToStore(typed) || typed == entryOf(old.headerValues, header.id)) continue;
            scheduleAutoValidation(id);
            break;
        }
    }
}

void AIProvidersSettingsPageModel::loadFavorites(const std::string& id) {
    const auto stored = mirelunestorage::ModelFavoritesStorage::defaultsKey(id).read(defaults_);
    view_.favorites = std::set<std::string>(stored.begin(), stored.end());
}

void AIProvidersSettingsPageModel::updateFilterTags(const std::string& id) {
    const auto configuration = aiProviderConfiguration(id);
    view_.currentFilterTags = configuration ? extractFilterTags(configuration->discoveredModels) : std::vector<std::string>{};
}

void AIProvidersSettingsPageModel::resetForSelection(const std::string& id) {
    updateDraftValues(id);
    loadFavorites(id);
    view_.modelSearchQuery.clear();
    view_.selectedFilters.clear();
    updateFilterTags(id);
    view_.testRequestError.reset();
    view_.testStatus = TestStatus::idle;
    view_.isAPIKeyVisible = false;
}

// Derived values

std::string AIProvidersSettingsPageModel::selectedAIProviderID() const { return model_.sonatraSettings().selectedAIProviderID; }

std::optional<AIProviderConfiguration> AIProvidersSettingsPageModel::selectedConfiguration() const {
    const auto& settings = model_.sonatraSettings();
    if (const auto* found = findConfiguration(settings.aiProviderConfigurations, settings.selectedAIProviderID)) return *found;
    return std::nullopt;
}

std::optional<AIProviderDescriptor> AIProvidersSettingsPageModel::selectedDescriptor() const {
    const auto configuration = selectedConfiguration();
    return configuration ? page::descriptor(configuration->providerID) : std::nullopt;
}

bool AIProvidersSettingsPageModel::isFullPrivacy() const { return fullPrivacy_; }

bool AIProvidersSettingsPageModel::isKeptOffTheNetwork(const AIProviderConfiguration& configuration) const {
    return context().isKeptOffTheNetwork(configuration);
}

AIProviderCategory AIProvidersSettingsPageModel::category(const AIProviderConfiguration& configuration) {
    if (isCompatibleTemplate(configuration.providerID)) return AIProviderCategory::openAICompatible;
    if (const auto row = page::descriptor(configuration.providerID)) return row->category;
    return AIProviderCategory::modelServices;
}

std::vector<AIProviderConfiguration> AIProvidersSettingsPageModel::visibleOpenAICompatibleConfigs(
    const std::vector<AIProviderDescriptor>& descriptors, bool fullPrivacy) const {
    std::vector<AIProviderConfiguration> visible;
    for (const auto& configuration : model_.sonatraSettings().aiProviderConfigurations) {
        if (category(configuration) != AIProviderCategory::openAICompatible) continue;
        const auto row = std::find_if(descriptors.begin(), descriptors.end(),
                                      [&](const auto& descriptor) { return descriptor.id == configuration.providerID; });
        if (fullPrivacy && row != descriptors.end() && Privacy::isRemoteAIProvider(*row, configuration)) continue;
        visible.push_back(configuration);
    }
    return visible;
}

AIProviderGroups AIProvidersSettingsPageModel::groups() const {
    AIProviderGroups groups;
    for (const auto& configuration : model_.sonatraSettings().aiProviderConfigurations) {
        const auto kind = category(configuration);
        if (kind == AIProviderCategory::openAICompatible) continue;
        if (fullPrivacy_ && isKeptOffTheNetwork(configuration)) continue;
        (kind == AIProviderCategory::local ? groups.local : groups.services).push_back(configuration);
    }
    groups.custom = visibleOpenAICompatibleConfigs(page::descriptors(), fullPrivacy_);
    groups.localModelsCount = modelCount(groups.local);
    groups.serviceModelsCount = modelCount(groups.services);
    groups.customModelsCount = modelCount(groups.custom);
    return groups;
}

AIProviderDetailState AIProvidersSettingsPageModel::detailState() const {
    const auto configuration = selectedConfiguration();
    const auto descriptor = selectedDescriptor();
    if (!configuration || !descriptor) return AIProviderDetailState::empty;
    return fullPrivacy_ && Privacy::isRemoteAIProvider(*descriptor, *configuration) ? AIProviderDetailState::disabled
                                                                                   : AIProviderDetailState::enabled;
}

std::optional<AIProviderConfiguration> AIProvidersSettingsPageModel::aiProviderConfiguration(const std::string& id) const {
    return context().configuration(id);
}

void AIProvidersSettingsPageModel::updateAIProviderConfiguration(const std::string& id,
                                                                 const std::function<void(AIProviderConfiguration&)>& update) {
    context().updateConfiguration(id, update);
}

void AIProvidersSettingsPageModel::updateDraftValues(const std::string& id) { context().updateDrafts(id); }

// Sidebar

std::string AIProvidersSettingsPageModel::sidebarDisplayName(const AIProviderConfiguration& configuration) {
    if (configuration.displayNameOverride) return *configuration.displayNameOverride;
    if (const auto row = page::descriptor(configuration.providerID)) return row->displayName;
    return configuration.id;
}

void AIProvidersSettingsPageModel::select(const std::string& id) {
    auto settings = model_.sonatraSettings();
    settings.selectedAIProviderID = id;
    writeThenReloadDrafts(settings, id);
}

void AIProvidersSettingsPageModel::writeThenReloadDrafts(const keelbase::SonatraSettings& settings, const std::string& id) {
    // The write's own reload comes first, as the key is still shown; the handlers see both changes.
    const bool wasObserving = observing_;
    observing_ = true;
    model_.setSonatraSettings(settings);
    updateDraftValues(id);
    observing_ = wasObserving;
    if (!wasObserving) observe();
}

// Custom providers and names

void AIProvidersSettingsPageModel::addCustomProvider(const std::string& templateID, const std::string& name,
                                                     std::optional<std::int64_t> maxTokens) {
    const auto row = page::descriptor(templateID);
    if (!row) return;
    const std::string id = base::UUID::random().uuidString();
    auto settings = model_.sonatraSettings();
    AIProviderConfiguration configuration;
    configuration.id = id;
    configuration.providerID = templateID;
    configuration.displayNameOverride = name;
    configuration.baseURL = row->defaultBaseURL;
    configuration.modelsPath = row->defaultModelsPath;
    configuration.lastValidation = keelbase::AIProviderValidationState::notConfigured();
    configuration.maxTokens = maxTokens;
    settings.aiProviderConfigurations.push_back(std::move(configuration));
    settings.selectedAIProviderID = id;
    writeThenReloadDrafts(settings, id);
}

void AIProvidersSettingsPageModel::addNewOpenAICompatibleProvider() {
    addCustomProvider("openai-compatible", "Custom OpenAI Compatible", std::nullopt);
}

void AIProvidersSettingsPageModel::addNewAnthropicCompatibleProvider() {
    addCustomProvider("anthropic-compatible", "Custom Anthropic Compatible", 4096);
}

void AIProvidersSettingsPageModel::deleteCustomCompatibleProvider(const std::string& id) { page::startProviderDeletion(context(), id); }

bool AIProvidersSettingsPageModel::canDeleteSelectedProvider() const {
    const auto configuration = selectedConfiguration();
    return configuration && isCompatibleTemplate(configuration->providerID);
}

void AIProvidersSettingsPageModel::showDeleteConfirmation() {
    view_.isShowingDeleteConfirmation = true;
    announce();
}

void AIProvidersSettingsPageModel::confirmDelete() {
    const auto id = renderedSelectionID_;
    dismissDeleteConfirmation();
    if (id) deleteCustomCompatibleProvider(*id);
}

void AIProvidersSettingsPageModel::dismissDeleteConfirmation() {
    view_.isShowingDeleteConfirmation = false;
    announce();
}

void AIProvidersSettingsPageModel::beginDisplayNameEdit(const AIProviderConfiguration& configuration) {
    view_.displayNameDraft = configuration.displayNameOverride.value_or("");
    view_.isEditingDisplayName = true;
    announce();
    // The field exists only once editing has begun, so it takes the focus one turn later.
    platform::Scheduler::shared().after(platform::Duration(0), [self = QPointer(this)] {
        if (!self) return;
        self->view_.displayNameFieldFocused = true;
        self->announce();
    });
}

void AIProvidersSettingsPageModel::setDisplayNameDraft(const std::string& draft) { view_.displayNameDraft = draft; }

void AIProvidersSettingsPageModel::commitDisplayNameEdit(const AIProviderConfiguration& configuration) {
    const std::string name = base::trimmed(view_.displayNameDraft);
    updateAIProviderConfiguration(configuration.id, [&](AIProviderConfiguration& stored) {
        stored.displayNameOverride = name.empty() ? std::nullopt : std::optional(name);
    });
    view_.isEditingDisplayName = false;
    view_.displayNameFieldFocused = false;
    announce();
}

void AIProvidersSettingsPageModel::cancelDisplayNameEdit() {
    view_.isEditingDisplayName = false;
    view_.displayNameDraft.clear();
    view_.displayNameFieldFocused = false;
    announce();
}

// Key rows

std::string AIProvidersSettingsPageModel::apiKeyDraft(const std::string& id) const { return context().apiKey(id); }

void AIProvidersSettingsPageModel::setAPIKeyDraft(const std::string& id, const std::string& draft) {
    context().setAPIKey(id, editOfDraft(apiKeyDraft(id), draft));
}

bool AIProvidersSettingsPageModel::hasStoredAPIKey(const std::string& id) const { return model_.hasStoredAIProviderAPIKey(id); }

std::optional<std::string> AIProvidersSettingsPageModel::apiKeyUnavailable(const std::string& id) const {
    return unavailableText(model_.aiProviderAPIKeyState(id));
}

bool AIProvidersSettingsPageModel::apiKeyReadFailed(const std::string& id) const {
    return model_.aiProviderAPIKeyState(id).kind == StoredCredentialState::Kind::unreadable;
}

void AIProvidersSettingsPageModel::readStoredCredentialsAgain() { model_.readStoredCredentialsAgain(); }

std::optional<base::URL> AIProvidersSettingsPageModel::baseURLFromText(const std::string& text) {
    const std::string trimmed = base::trimmed(text);
    return trimmed.empty() ? std::nullopt : base::URL::parse(trimmed);
}

void AIProvidersSettingsPageModel::setBaseURLText(const std::string& id, const std::string& text) {
    const auto url = baseURLFromText(text);
    updateAIProviderConfiguration(id, [&](AIProviderConfiguration& configuration) {
        configuration.baseURL = url;
        configuration.lastValidation = keelbase::AIProviderValidationState::notValidated();
    });
}

void AIProvidersSettingsPageModel::setSelectedModelIDText(const std::string& id, const std::string& text) {
    const std::string trimmed = base::trimmed(text);
    updateAIProviderConfiguration(id, [&](AIProviderConfiguration& configuration) {
        configuration.selectedModelID = trimmed.empty() ? std::nullopt : std::optional(trimmed);
    });
}

void AIProvidersSettingsPageModel::saveAIProviderAPIKey(const std::string& id) {
    const std::string draft = apiKeyDraft(id);
    if (holdsMask(draft) || apiKeyUnavailable(id)) return;
    if (base::trimmed(draft) == base::trimmed(model_.storedAIProviderAPIKey(id).value_or(""))) return;
    if (view_.autoValidationTask) view_.autoValidationTask->cancel();
    context().setStatus(id, page::localizedText("AIProviders.SavingKeyStatus"));
    page::startAPIKeySave(context(), id, draft);
}

void AIProvidersSettingsPageModel::toggleAPIKeyVisibility(const std::string& id) {
    if (apiKeyUnavailable(id)) return;
    if (!view_.isAPIKeyVisible) {
        view_.isAPIKeyVisible = true;
        context().setAPIKey(id, model_.hasStoredAIProviderAPIKey(id) ? model_.storedAIProviderAPIKey(id).value_or("") : "");
        announce();
        return;
    }
    const std::string draft = apiKeyDraft(id);
    const bool edited = !holdsMask(draft) && base::trimmed(draft) != base::trimmed(model_.storedAIProviderAPIKey(id).value_or(""));
    // Hidden first: a save that lands at once then already puts the mask in.
    view_.isAPIKeyVisible = false;
    if (edited) saveAIProviderAPIKey(id);
    // An edit being saved keeps its text until the save lands: the mask on success, the typed
    // text beside the error on failure, never a mask over a key that was not stored.
    if (!edited) context().setAPIKey(id, model_.hasStoredAIProviderAPIKey(id) ? apiKeyMaskString : "");
    announce();
}

void AIProvidersSettingsPageModel::deleteAIProviderAPIKey(const std::string& id) {
    context().setStatus(id, page::localizedText("AIProviders.DeletingKeyStatus"));
    page::startAPIKeyDeletion(context(), id);
}

std::optional<std::string> AIProvidersSettingsPageModel::statusMessage(const std::string& id) const {
    const auto& messages = state_->aiProviderStatusMessages();
    const auto found = messages.find(id);
    return found == messages.end() ? apiKeyUnavailable(id) : std::optional(found->second);
}

bool AIProvidersSettingsPageModel::isFailureStatus(const std::string& message) {
    for (const char* key : {"AIProviders.KeychainErrorFormat", "AIProviders.HeaderKeychainErrorFormat", "AIProviders.ValidationFailedFormat",
                            "AIProviders.RefreshFailedFormat"}) {
        const std::string format = page::localizedText(key);
        const auto hole = format.find("%@");
        if (hole == std::string::npos) continue;
        const std::string before = format.substr(0, hole), after = format.substr(hole + 2);
        if (message.size() >= before.size() + after.size() && message.starts_with(before) && message.ends_with(after)) return true;
    }
    return false;
}

// Headers

std::string AIProvidersSettingsPageModel::headerDraft(const std::string& headerID) const { return context().headerValue(headerID); }

void AIProvidersSettingsPageModel::setHeaderDraft(const std::string& headerID, const std::string& draft) {
    context().setHeaderValue(headerID, editOfDraft(headerDraft(headerID), draft));
}

void AIProvidersSettingsPageModel::addCustomHeader(const std::string& id) {
    updateAIProviderConfiguration(id, [](AIProviderConfiguration& configuration) {
        AIProviderCustomHeader header;
        header.id = base::UUID::random().uuidString();
        header.nonSecretValue = "";
        configuration.customHeaders.push_back(std::move(header));
    });
}

void AIProvidersSettingsPageModel::updateCustomHeader(const std::string& id, const std::string& headerID,
                                                      const std::function<void(AIProviderCustomHeader&)>& update) {
    context().updateHeader(id, headerID, update);
}

void AIProvidersSettingsPageModel::removeCustomHeader(const std::string& id, const std::string& headerID) {
    updateAIProviderConfiguration(id, [&](AIProviderConfiguration& configuration) {
        std::erase_if(configuration.customHeaders, [&](const auto& header) { return header.id == headerID; });
        configuration.lastValidation = keelbase::AIProviderValidationState::notValidated();
    });
    page::startHeaderSecretDeletion(context(), id, headerID);
}

void AIProvidersSettingsPageModel::saveAIProviderCustomHeaderSecret(const std::string& id, const std::string& headerID) {
    const std::string draft = headerDraft(headerID);
    if (holdsMask(draft)) return;
    context().setStatus(id, page::localizedText("AIProviders.SavingHeaderStatus"));
    page::startHeaderSecretSave(context(), id, headerID, draft);
}

void AIProvidersSettingsPageModel::deleteAIProviderCustomHeaderSecret(const std::string& id, const std::string& headerID) {
    page::startHeaderSecretDeletion(context(), id, headerID);
}

void AIProvidersSettingsPageModel::setHeaderSecret(const std::string& id, const std::string& headerID, bool isSecret) {
    const auto configuration = aiProviderConfiguration(id);
    if (!configuration) return;
    const auto header = std::find_if(configuration->customHeaders.begin(), configuration->customHeaders.end(),
                                     [&](const auto& stored) { return stored.id == headerID; });
    if (header == configuration->customHeaders.end()) return;
    const bool hadSecret = header->valueKeychainReference.has_value();
    updateCustomHeader(id, headerID, [&](AIProviderCustomHeader& stored) { stored.isSecret = isSecret; });
    if (!isSecret && hadSecret) deleteAIProviderCustomHeaderSecret(id, headerID);
}

// Checks

void AIProvidersSettingsPageModel::scheduleCheck(const std::string& id, bool refresh) {
    if (const auto configuration = aiProviderConfiguration(id); configuration && isKeptOffTheNetwork(*configuration)) return;
    if (view_.autoValidationTask) view_.autoValidationTask->cancel();
    const base::CancellationToken token;
    view_.autoValidationTask = token;
    page::startDelayedCheck(context(), token, id, refresh);
}

void AIProvidersSettingsPageModel::scheduleAutoValidation(const std::string& id) { scheduleCheck(id, false); }

void AIProvidersSettingsPageModel::scheduleAutoModelRefresh(const std::string& id) { scheduleCheck(id, true); }

void AIProvidersSettingsPageModel::validateAIProvider(const std::string& id) { page::validate(context(), id); }

void AIProvidersSettingsPageModel::refreshAIProviderModels(const std::string& id, bool persistDraftCredentials) {
    page::refresh(context(), id, persistDraftCredentials);
}

void AIProvidersSettingsPageModel::runTestRequest(const AIProviderConfiguration& configuration) {
    if (!page::descriptor(configuration.providerID) || isKeptOffTheNetwork(configuration)) return;
    view_.testStatus = TestStatus::running;
    announce();
    page::startTest(context(), configuration);
}

bool AIProvidersSettingsPageModel::isTestButtonEnabled(const AIProviderConfiguration& configuration) const {
    return view_.testStatus != TestStatus::running && !base::trimmed(configuration.selectedModelID.value_or("")).empty();
}

}  // namespace sonatrasettings

#pragma once

#include <sonatrasettings/WeakSettingsModel.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sonatrasettings {

// What a task of the AI providers page holds: the model and the page weakly, the container's
// state, so that a task ending after the page is gone still writes the drafts, status lines and
// refreshing set, skips the page's own values and reads the key as hidden, and one ending after
// the model is gone too asks and changes nothing more of it.
struct AIProvidersSettingsPageModel::Context {
    WeakSettingsModel model;
    std::shared_ptr<SonatraSettingsContainerState> state;
    QPointer<AIProvidersSettingsPageModel> page;
    platform::UserDefaults* defaults = nullptr;

    bool isAPIKeyVisible() const { return page && page->view_.isAPIKeyVisible; }
    // Changes the page's own values and announces them; nothing once the page is gone.
    void withPage(const std::function<void(ViewState&)>& change) const;

    std::string apiKey(const std::string& id) const;
    void setAPIKey(const std::string& id, const std::string& draft) const;
    std::string headerValue(const std::string& headerID) const;
    void setHeaderValue(const std::string& headerID, const std::string& draft) const;
    void setStatus(const std::string& id, const std::string& message) const;
    void setRefreshing(const std::string& id, bool refreshing) const;

    // None, and no change, once the model is gone.
    std::optional<keelbase::AIProviderConfiguration> configuration(const std::string& id) const;
    void updateConfiguration(const std::string& id, const std::function<void(keelbase::AIProviderConfiguration&)>& update) const;
    void updateHeader(const std::string& id, const std::string& headerID,
                      const std::function<void(keelbase::AIProviderCustomHeader&)>& update) const;
    void updateDrafts(const std::string& id) const;
    // Under full privacy, a configuration that would send to a remote service.
    bool isKeptOffTheNetwork(const keelbase::AIProviderConfiguration& configuration) const;
};

namespace aiproviderpage {

using Context = AIProvidersSettingsPageModel::Context;

std::string localizedText(std::string_view key);
std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments);
// A draft that is not empty and holds no mask character.
bool isToStore(const std::string& draft);
const std::vector<keelbase::AIProviderDescriptor>& descriptors();
std::optional<keelbase::AIProviderDescriptor> descriptor(const std::string& providerID);

// Each starts a task that nothing keeps and returns at once.
void startValidation(Context context, keelbase::AIProviderConfiguration configuration);
void startRefresh(Context context, keelbase::AIProviderConfiguration configuration, bool persistDraftCredentials);
void startTest(Context context, keelbase::AIProviderConfiguration configuration);
void startDelayedCheck(Context context, base::CancellationToken token, std::string id, bool refresh);
void startAPIKeySave(Context context, std::string id, std::string draft);
void startAPIKeyDeletion(Context context, std::string id);
void startHeaderSecretSave(Context context, std::string id, std::string headerID, std::string draft);
void startHeaderSecretDeletion(Context context, std::string id, std::string headerID);
void startProviderDeletion(Context context, std::string id);

// The checks as the page runs them, also from a delayed check whose page is gone.
void validate(const Context& context, const std::string& id);
void refresh(const Context& context, const std::string& id, bool persistDraftCredentials);

}  // namespace aiproviderpage

}  // namespace sonatrasettings

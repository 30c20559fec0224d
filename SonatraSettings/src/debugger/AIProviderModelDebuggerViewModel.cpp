#include <sonatrasettings/debugger/AIProviderModelDebuggerViewModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <base/Error.h>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace sonatrasettings {

namespace {

// Outside the coroutine, so that no lambda is made in its co_await expression.
QFuture<AIProviderModelDebugDisplayResult> displayResultInBackground(keelbase::AIProviderDebugHTTPExchange exchange) {
    return QtConcurrent::run([exchange = std::move(exchange)] { return AIProviderModelDebuggerViewModel::displayResultOf(exchange); });
}

}  // namespace

struct AIProviderModelDebuggerViewModel::Shared {
    DebugRequestStatus status = DebugRequestStatus::idle;
    std::optional<AIProviderModelDebugDisplayResult> displayResult;
    std::optional<std::string> error;
    platform::ui::Notifier notifier;
};

AIProviderModelDebuggerViewModel::AIProviderModelDebuggerViewModel(SonatraSettingsModelProtocol& model,
                                                                   std::vector<keelbase::AIProviderDescriptor> aiProviders)
    : model_(model), aiProviders_(std::move(aiProviders)), shared_(std::make_shared<Shared>()) {}

AIProviderModelDebuggerViewModel::~AIProviderModelDebuggerViewModel() { requestToken_.cancel(); }

std::optional<keelbase::AIProviderConfiguration> AIProviderModelDebuggerViewModel::selectedConfiguration() const {
    const auto& settings = model_.sonatraSettings();
    const auto& configurations = settings.aiProviderConfigurations;
    const auto selected = std::find_if(configurations.begin(), configurations.end(),
                                       [&](const auto& configuration) { return configuration.id == settings.selectedAIProviderID; });
    if (selected != configurations.end()) return *selected;
    if (!configurations.empty()) return configurations.front();
    return std::nullopt;
}

std::string AIProviderModelDebuggerViewModel::selectedProviderName() const {
    const auto configuration = selectedConfiguration();
    if (!configuration) return "No provider selected";
    if (configuration->displayNameOverride) return *configuration->displayNameOverride;
    const auto descriptor = std::find_if(aiProviders_.begin(), aiProviders_.end(), [&](const auto& row) { return row.id == configuration->providerID; });
    if (descriptor != aiProviders_.end()) return descriptor->displayName;
    return configuration->providerID;
}

DebugRequestStatus AIProviderModelDebuggerViewModel::status() const { return shared_->status; }
const std::optional<AIProviderModelDebugDisplayResult>& AIProviderModelDebuggerViewModel::displayResult() const { return shared_->displayResult; }
const std::optional<std::string>& AIProviderModelDebuggerViewModel::error() const { return shared_->error; }
platform::ui::Notifier& AIProviderModelDebuggerViewModel::changes() { return shared_->notifier; }

AIProviderModelDebugDisplayResult AIProviderModelDebuggerViewModel::displayResultOf(const keelbase::AIProviderDebugHTTPExchange& exchange) {
    return {DebugPayloadPresentation(exchange.requestHeaders, false), DebugPayloadPresentation(exchange.responseHeaders, false),
            DebugPayloadPresentation(exchange.responseBody, true)};
}

void AIProviderModelDebuggerViewModel::requestAllModels() {
    const auto configuration = selectedConfiguration();
    if (!configuration) {
        shared_->error = "Select an AI provider before requesting models.";
        shared_->status = DebugRequestStatus::failed;
        shared_->notifier.notify();
        return;
    }
    shared_->status = DebugRequestStatus::running;
    shared_->error.reset();
    shared_->displayResult.reset();
    shared_->notifier.notify();
    requestToken_.cancel();
    requestToken_ = base::CancellationToken();
    requestTask_.emplace(requestModels(model_, configuration->id, requestToken_, shared_));
}

void AIProviderModelDebuggerViewModel::viewDisappeared() {
    if (shared_->status != DebugRequestStatus::running) return;
    requestToken_.cancel();
    shared_->status = DebugRequestStatus::idle;
    shared_->error.reset();
    shared_->displayResult.reset();
    shared_->notifier.notify();
}

QCoro::Task<void> AIProviderModelDebuggerViewModel::requestModels(SonatraSettingsModelProtocol& model, std::string configurationID,
                                                                  base::CancellationToken token, std::weak_ptr<Shared> weak) {
    std::optional<std::string> failure;
    std::optional<keelbase::AIProviderModelDiscoveryDebugResult> result;
    try {
        auto debuggingDiscovery = model.debugAIProviderModelDiscovery(configurationID);
        result = co_await std::move(debuggingDiscovery);
    } catch (const base::Error& error) {
        failure = error.message();
    }
    if (failure) {
        const auto shared = weak.lock();
        if (!shared || token.isCancelled()) co_return;
        shared->error = failure;
        shared->status = DebugRequestStatus::failed;
        shared->notifier.notify();
        co_return;
    }
    auto displayingResultInBackground = displayResultInBackground(result->exchange);
    const auto display = co_await std::move(displayingResultInBackground);
    const auto shared = weak.lock();
    if (!shared || token.isCancelled()) co_return;
    shared->displayResult = display;
    shared->error = result->errorMessage;
    shared->status = result->errorMessage ? DebugRequestStatus::failed : DebugRequestStatus::success;
    shared->notifier.notify();
}

}  // namespace sonatrasettings

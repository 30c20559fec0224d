#pragma once

#include <sonatrasettings/debugger/DebugPayloadPresentation.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDebugHTTPExchange.h>
#include <keelbase/providers/AIProviderDescriptor.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <platform/ui/Notifier.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

enum class DebugRequestStatus { idle, running, success, failed };

// What the model debugger shows of the last exchange.
struct AIProviderModelDebugDisplayResult {
    DebugPayloadPresentation requestHeaders;
    DebugPayloadPresentation responseHeaders;
    DebugPayloadPresentation responseBody;
    friend bool operator==(const AIProviderModelDebugDisplayResult&, const AIProviderModelDebugDisplayResult&) = default;
};

// The model-list debugger: asks the selected language-model provider for its models and keeps
// the raw exchange. Only the last request's outcome is ever shown; changes() announces every
// change of status, result or error. It changes nothing in the settings. Main thread; the
// presentations are built on Qt's thread pool.
class AIProviderModelDebuggerViewModel {
public:
    explicit AIProviderModelDebuggerViewModel(SonatraSettingsModelProtocol& model,
                                              std::vector<keelbase::AIProviderDescriptor> aiProviders = keelbase::SonatraDefaults::aiProviderDescriptors());
    ~AIProviderModelDebuggerViewModel();
    AIProviderModelDebuggerViewModel(const AIProviderModelDebuggerViewModel&) = delete;
    AIProviderModelDebuggerViewModel& operator=(const AIProviderModelDebuggerViewModel&) = delete;

    // The configuration named by selectedAIProviderID, else the first one.
    std::optional<keelbase::AIProviderConfiguration> selectedConfiguration() const;
    std::string selectedProviderName() const;

    DebugRequestStatus status() const;
    const std::optional<AIProviderModelDebugDisplayResult>& displayResult() const;
    const std::optional<std::string>& error() const;

    // Cancels a request still running and starts a new one.
    void requestAllModels();
    // The window was hidden or closed: a running request is cancelled and the debugger is idle
    // again, so the window can ask anew when it shows next.
    void viewDisappeared();

    platform::ui::Notifier& changes();

    // The three presentations of an exchange; only the body is pretty-printed.
    static AIProviderModelDebugDisplayResult displayResultOf(const keelbase::AIProviderDebugHTTPExchange& exchange);

private:
    struct Shared;
    static QCoro::Task<void> requestModels(SonatraSettingsModelProtocol& model, std::string configurationID, base::CancellationToken token,
                                           std::weak_ptr<Shared> weak);

    SonatraSettingsModelProtocol& model_;
    std::vector<keelbase::AIProviderDescriptor> aiProviders_;
    // Held by the running request too, which may outlive the view model.
    std::shared_ptr<Shared> shared_;
    std::optional<QCoro::Task<void>> requestTask_;
    base::CancellationToken requestToken_;
};

}  // namespace sonatrasettings

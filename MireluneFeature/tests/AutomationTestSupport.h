#pragma once

#include "DashboardTestSupport.h"

#include <mirelunefeature/automation/DashboardAutomation.h>
#include <mirelunefeature/testing/RecordingScriptExecutor.h>

#include <keelbase/settings/SonatraSettings.h>
#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>
#include <sonatra/automation/process/AutomationDirectory.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>

#include <platform/testing/Testing.h>
#include <platform/ui/testing/FakeWindowPort.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

namespace mirelunefeature::testing {

// A dashboard over simulations whose automation side is the real one, over test helpers: the
// scripted chat client on the manual clock, recording script executors, the real agent clients
// looking for their tools in the harness' tools folder, and fake completion windows. Counts the
// clients made by method. Every automation section is on, on the local "ollama" provider.
class AutomationDashboard {
public:
    using Method = keelbase::AIAutomationMethod;

    AutomationDashboard() {
        harness.environment().makeVoiceAutomationHandling = [this](MireluneDashboardModel& model) {
            return std::make_unique<DashboardAutomation>(model, factory());
        };
    }

    MireluneDashboardModel& dashboard() {
        if (!harness.hasDashboard()) configure(harness.dashboard());
        return harness.dashboard();
    }
    DashboardAutomation& automation() { return dynamic_cast<DashboardAutomation&>(*dashboard().voiceAutomationHandling()); }

    static keelbase::AIModelReference modelOn(const std::string& providerID, const std::string& id) {
        keelbase::AIModelReference model;
        model.id = id;
        model.displayName = id;
        model.providerID = providerID;
        return model;
    }

    void updateSettings(const std::function<void(keelbase::SonatraSettings&)>& change) {
        keelbase::SonatraSettings settings = dashboard().sonatraSettings();
        change(settings);
        dashboard().set_sonatraSettings(settings);
    }
    void updateSection(Method method, const std::function<void(keelbase::AIAutomationSectionConfiguration&)>& change) {
        updateSettings([&](keelbase::SonatraSettings& settings) { settings.automationConfiguration.updateSection(method, change); });
    }

    // A request of `method` as the voice road hands it over once its processing started: the
    // coordinator processing, the dashboard's request and method set, one second of silence.
    VoiceAutomationRequest processingRequest(const std::string& text, Method method = Method::auto_,
                                             std::optional<double> confidence = std::nullopt) {
        MireluneDashboardModel& model = dashboard();
        const base::UUID id = base::UUID::random();
        model.voiceCoordinator().beginRecording(id, keelbase::VoiceCapturePurpose::aiAutomation());
        model.voiceCoordinator().finishRecording(id);
        model.voiceCoordinator().startProcessing(id, text, text);
        model.set_activeSonatraRequestID(id);
        model.set_activeAIAutomationMethod(method);
        model.updateSonatraStateFromCoordinator();
        VoiceAutomationRequest request;
        request.requestID = id;
        request.frames = {sonatra::PCMFrame{base::Bytes(32000, 0), 16000, 1, 16000}};
        request.transcription.text = text;
        request.transcription.confidence = confidence;
        request.cleanedText = text;
        request.settings = model.sonatraSettings();
        return request;
    }

    // The request prepared until it waits for confirmation or has started its run.
    VoiceAutomationRequest prepare(const std::string& text, Method method = Method::auto_, std::optional<double> confidence = std::nullopt) {
        VoiceAutomationRequest request = processingRequest(text, method, confidence);
        platform::testing::run(automation().prepareAutomationRequest(request));
        return request;
    }

    // A script proposal's answer from the model, as the generator wants it.
    void answerScript(const std::string& json) { chat.answer({json, 10, 20, std::nullopt, std::nullopt}); }
    void answerInstruction(const std::string& text) { chat.answer({text, 10, 5, std::nullopt, std::nullopt}); }

    // Moves the manual clock on in poll steps, letting the main thread and real children work,
    // until `done` or the hang guard has passed in real time.
    bool advanceUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + platform::testing::hangGuard;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness.scheduler.advance(platform::Duration{0.2});
            platform::testing::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static std::vector<std::filesystem::path> automationFiles() {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(sonatra::automationDirectory())) files.push_back(entry.path());
        return files;
    }

    DashboardHarness harness;
    sonatra::testing::ScriptedChatCompletionClient chat{&harness.scheduler};
    std::shared_ptr<ScriptExecutorLog> executor = std::make_shared<ScriptExecutorLog>();
    std::vector<std::shared_ptr<platform::ui::testing::FakeWindowPort>> completionWindows;
    std::map<Method, int> clientsMade;

private:
    AutomationClientFactory factory() {
        AutomationClientFactory clients;
        clients.makeAgentClient = [this](Method method) -> std::unique_ptr<sonatra::AIAgentAutomationClient> {
            if (method == Method::browserUse) {
                ++clientsMade[Method::browserUse];
                return std::make_unique<sonatra::ProcessBrowserUseAutomationClient>(
                    std::vector<std::string>{(harness.toolsFolder / "open-browser-use").string()});
            }
            ++clientsMade[Method::computerUse];
            return std::make_unique<sonatra::ProcessComputerUseAutomationClient>(
                std::vector<std::string>{(harness.toolsFolder / "open-computer-use").string()});
        };
        clients.makeScriptExecutor = [this] {
            ++clientsMade[Method::scriptAutomation];
            return makeRecordingScriptExecutor(executor);
        };
        clients.makeChatClient = [this] { return std::shared_ptr<sonatra::ChatCompletionClient>(&chat, [](sonatra::ChatCompletionClient*) {}); };
        clients.makeCompletionWindow = [this] {
            auto window = std::make_shared<platform::ui::testing::FakeWindowPort>();
            completionWindows.push_back(window);
            return window;
        };
        return clients;
    }

    static void configure(MireluneDashboardModel& model) {
        keelbase::SonatraSettings settings = model.sonatraSettings();
        settings.defaultPromptModel = modelOn("ollama", "llama3");
        for (Method method : keelbase::configurableMethods()) {
            settings.automationConfiguration.updateSection(method, [](keelbase::AIAutomationSectionConfiguration& section) {
                section.isEnabled = true;
                section.requiresConfirmation = true;
            });
        }
        model.set_sonatraSettings(settings);
    }
};

}  // namespace mirelunefeature::testing

#pragma once

#include <mirelunefeature/shortcuts/GlobalShortcutDashboard.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// The dashboard as the global shortcuts see it, scripted: the test sets the state, the
// operations are recorded as "name argument" in `calls`, and the overlay model is a real one.
// changed() tells the manager that the state moved. Main thread.
struct ShortcutDashboardScript {
    keelbase::SonatraSettings settings;
    keelbase::VoiceCaptureStage stage = keelbase::VoiceCaptureStage::idle();
    bool hasPendingProposal = false;
    bool isTestRecording = false;
    bool isSonatraCapturing = false;
    std::optional<std::string> activePromptID;
    bool isRawOutputActive = false;
    std::optional<keelbase::AIAutomationMethod> activeAutomationMethod;
    mireluneoverlays::VoiceCaptureOverlayModel overlay;

    std::vector<std::string> calls;
    // Runs inside each recorded operation, after it is recorded.
    std::function<void(const std::string& call)> onCall;

    void changed();

private:
    friend class ScriptedShortcutDashboard;
    QPointer<QObject> observerContext_;
    std::function<void()> observer_;
};

std::unique_ptr<GlobalShortcutDashboard> makeScriptedShortcutDashboard(std::shared_ptr<ShortcutDashboardScript> script);

}  // namespace mirelunefeature::testing

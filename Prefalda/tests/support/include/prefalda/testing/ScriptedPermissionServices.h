/*
 * Builds a scripted object for each seam and installs them for its own lifetime, so code that
 * looks up the permission services reaches objects the test still holds. Four go in through
 * PermissionServices::install; speech and the workspace go in through scoped members. That install
 * is static, not per object, so keep one instance alive at a time.
 */
#pragma once

#include <prefalda/PermissionServices.h>
#include <prefalda/testing/RecordingGuidancePresenter.h>

#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedSpeechRecognizer.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/ui/testing/ScopedWorkspace.h>

#include <memory>

namespace prefalda::testing {

// Every seam the permission rows use, scripted, installed for the scope: trust, microphone,
// speech authorisation, pointer, guidance and the workspace.
class ScriptedPermissionServices {
public:
    ScriptedPermissionServices() {
        PermissionServices::install(PermissionServices{accessibility, microphone, pointer, presenter});
    }
    ~ScriptedPermissionServices() {
        // Joins the speech answers first, while the services are still installed; the scoped
        // members are destroyed only after this body has run.
        speech->joinAnswers();
        PermissionServices::install(std::nullopt);
    }
    ScriptedPermissionServices(const ScriptedPermissionServices&) = delete;
    ScriptedPermissionServices& operator=(const ScriptedPermissionServices&) = delete;

    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility = std::make_shared<platform::testing::ScriptedAccessibility>();
    std::shared_ptr<platform::testing::SimulatedMicrophoneSource> microphone =
        std::make_shared<platform::testing::SimulatedMicrophoneSource>();
    std::shared_ptr<platform::testing::RecordingSyntheticInput> pointer = std::make_shared<platform::testing::RecordingSyntheticInput>();
    std::shared_ptr<RecordingGuidancePresenter> presenter = std::make_shared<RecordingGuidancePresenter>();
    std::shared_ptr<platform::testing::ScriptedSpeechRecognizer> speech = std::make_shared<platform::testing::ScriptedSpeechRecognizer>();
    platform::testing::ScriptedWorkspace workspace;

private:
    // Declared after speech and workspace, which this and the next member take: construction
    // follows declaration order and destruction reverses it.
    platform::testing::ScopedSpeechRecognizer installedSpeech_{speech};
    platform::ui::testing::ScopedWorkspace installedWorkspace_{workspace};
};

}  // namespace prefalda::testing

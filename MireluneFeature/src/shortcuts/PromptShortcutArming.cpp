#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

// Until the delivery side's prompt shortcut lands: a prompt's shortcut arms a capture for it.
QCoro::Task<void> MireluneDashboardModel::handlePromptShortcut(std::string promptID) {
    beginTranscriptionCapture(std::move(promptID), VoiceCaptureInputSource::systemMicrophone);
    co_return;
}

}  // namespace mirelunefeature

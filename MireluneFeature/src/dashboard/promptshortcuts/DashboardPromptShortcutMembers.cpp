#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

namespace mirelunefeature {

QCoro::Task<void> MireluneDashboardModel::handlePromptShortcut(std::string promptID) {
    return promptShortcuts_->handlePromptShortcut(std::move(promptID));
}
bool MireluneDashboardModel::retargetActiveVoiceCapture(const keelbase::TranscriptionPrompt& prompt) {
    return promptShortcuts_->retargetActiveVoiceCapture(prompt);
}
void MireluneDashboardModel::startSelectedTextPromptProcessing(const keelbase::TranscriptionPrompt& prompt, const std::string& selectedText,
                                                               const TextInputInjection::TextTarget& target) {
    promptShortcuts_->startSelectedTextPromptProcessing(prompt, selectedText, target);
}
QCoro::Task<void> MireluneDashboardModel::applyPrompt(keelbase::TranscriptionPrompt prompt, std::string selectedText,
                                                      TextInputInjection::TextTarget target, base::UUID requestID) {
    return promptShortcuts_->applyPrompt(std::move(prompt), std::move(selectedText), std::move(target), requestID);
}
void MireluneDashboardModel::cancelSelectedTextPromptProcessing(bool playSound) { promptShortcuts_->cancelSelectedTextPromptProcessing(playSound); }

const std::optional<base::UUID>& MireluneDashboardModel::activeSelectedTextPromptRequestID() const {
    return promptShortcuts_->activeSelectedTextPromptRequestID();
}
void MireluneDashboardModel::setActiveSelectedTextPromptRequestID(std::optional<base::UUID> id) {
    promptShortcuts_->setActiveSelectedTextPromptRequestID(std::move(id));
}
std::optional<DashboardTask>& MireluneDashboardModel::activeSelectedTextPromptTask() { return promptShortcuts_->activeSelectedTextPromptTask(); }

}  // namespace mirelunefeature

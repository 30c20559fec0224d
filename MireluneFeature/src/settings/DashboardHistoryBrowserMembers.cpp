#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardHistoryBrowser.h"

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

namespace mirelunefeature {

std::unique_ptr<DashboardHistoryBrowser> MireluneDashboardModel::makeHistoryBrowser() {
    DashboardHistoryBrowser::Seams seams;
    seams.store = voiceOperationHistoryStore_.get();
    seams.scheduler = &scheduler_;
    seams.isHistoryEnabled = [this] { return voiceOperationHistoryEnabled(); };
    seams.stopPlayback = [this] {
        if (settingsBridge_) settingsBridge_->stopVoiceOperationHistoryAudio();
    };
    seams.settings = [this] { return sonatraSettings(); };
    seams.transcribe = [this](dashboard::Frames frames) { return transcribeSonatraFrames(std::move(frames), false, {}); };
    seams.clean = [this](const sonatra::TranscriptionResult& transcription, const keelbase::SonatraSettings& settings) {
        return transcriptCleanupEngine().clean(
            transcription.text, {settings.dictionaryTerms, settings.dictionaryContext, settings.wordCorrectionThreshold, true, true},
            transcription.language ? transcription.language : transcription.effectiveLanguage);
    };
    seams.postProcess = [this](std::string text, keelbase::SonatraSettings settings) {
        return postProcessTranscript(std::move(text), std::move(settings), std::nullopt);
    };
    seams.automation = [this] { return voiceAutomationHandling(); };
    auto browser = std::make_unique<DashboardHistoryBrowser>(std::move(seams));
    connect(browser.get(), &DashboardHistoryBrowser::changed, this, &MireluneDashboardModel::changed);
    return browser;
}

#define MIRELUNE_DASHBOARD_HISTORY_BROWSER_PROPERTY(kind, type, name, initial) \
    MIRELUNE_FORWARDED_PROPERTY(MireluneDashboardModel, historyBrowser_, type, name)
MIRELUNE_HISTORY_BROWSER_PROPERTIES(MIRELUNE_DASHBOARD_HISTORY_BROWSER_PROPERTY)
#undef MIRELUNE_DASHBOARD_HISTORY_BROWSER_PROPERTY

#define MIRELUNE_DASHBOARD_HISTORY_BROWSER_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, historyBrowser_, result, name, parameters, arguments, qualifier)
MIRELUNE_HISTORY_BROWSER_MEMBERS(MIRELUNE_DASHBOARD_HISTORY_BROWSER_MEMBER)
#undef MIRELUNE_DASHBOARD_HISTORY_BROWSER_MEMBER

}  // namespace mirelunefeature

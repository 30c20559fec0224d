/*
 * Works out what a settings row for a transcription provider shows: its chips, progress, main
 * action and background tint, and whether it can be chosen. The answers are computed at each call
 * from the provider, the optional local state and a few flags, so there is no stored result to
 * keep up to date. The first split is usually whether the backend has a local model; a row without
 * one is treated as a cloud service. Progress is clamped to a fraction from 0 to 1 before it
 * reaches the bar or the percentage text. Two small methods pass navigation and the settings
 * request back to the owner.
 */
#include <sonatrasettings/providers/TranscriptionProviderRowModel.h>

#include <base/ByteCountFormatter.h>
#include <base/Localizer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sonatrasettings {

namespace {

// Without arguments the text skips the formatter and is returned exactly as the localizer gives
// it.
std::string rowText(std::string_view key, const std::vector<std::string>& arguments = {}) {
    const std::string text = base::Localizer::string("SonatraSettings", key);
    return arguments.empty() ? text : base::formatLocalized(text, arguments);
}

// A fraction that is not a number counts as nothing done.
double clampedFraction(double value) {
    // NaN needs its own test: NaN <= 0 is false, and std::min would hand the NaN on. So -0.2 gives
    // 0, 0.4 stays 0.4 and 1.7 gives 1.
    if (std::isnan(value) || value <= 0) return 0;
    return std::min(value, 1.0);
}

}  // namespace

// A provider without a local model has no engine to check, so it counts as supported.
bool TranscriptionProviderRowModel::isEngineSupported() const {
    const auto* local = provider.backend.localModel();
    return !local || local->isSupportedInCurrentBuild();
}

// Missing local state counts as not downloaded, so a local model cannot be chosen until its state
// is known.
bool TranscriptionProviderRowModel::canSelect() const {
    if (!provider.backend.localModel()) return true;
    return localState && localState->isDownloaded && isEngineSupported();
}

bool TranscriptionProviderRowModel::hasDownloadURL() const {
    const auto* local = provider.backend.localModel();
    return local && local->supportsManagedDownload();
}

bool TranscriptionProviderRowModel::showsLoadToMemoryButton() const {
    return presentation == Presentation::summary && provider.backend.localModel() && localState && localState->isDownloaded &&
           isEngineSupported() && !isModelLoadedInMemory;
}

bool TranscriptionProviderRowModel::showsOfficialModelLink() const {
    const auto* local = provider.backend.localModel();
    return local && local->referenceURL;
}

std::vector<std::string> TranscriptionProviderRowModel::titleChips() const {
    std::vector<std::string> chips;
    if (isActive && showsSelectionHighlight) chips.push_back(rowText("Transcription.ProviderSelectedChip"));
    if (const auto* local = provider.backend.localModel()) {
        // The step to gigabytes is at 1000, not 1024: 999 is shown in megabytes, 2900 as 2.9
        // gigabytes. A size below 1 adds no chip.
        if (local->sizeMB >= 1000) {
            char gigabytes[32];
            std::snprintf(gigabytes, sizeof gigabytes, "%.1f", double(float(local->sizeMB) / 1000.0f));
            chips.push_back(rowText("Shared.GigabytesFormat", {gigabytes}));
        } else if (local->sizeMB >= 1) {
            chips.push_back(rowText("Shared.MegabytesFormat", {std::to_string(local->sizeMB)}));
        }
    } else {
        chips.push_back(rowText("Transcription.ProviderCloudChip"));
    }
    return chips;
}

std::vector<std::string> TranscriptionProviderRowModel::capabilityChips() const {
    std::vector<std::string> chips;
    if (provider.supportsRealtime) chips.push_back(rowText("Transcription.ProviderRealtimeChip"));
    if (provider.supportsTranslation) chips.push_back(rowText("Transcription.ProviderTranslateChip"));
    const auto& languages = provider.supportedLanguages;
    // An "auto" entry wins over the count, so a list of "auto" and "en" gives the automatic chip,
    // not a 2. An empty list reaches the last branch and shows 0.
    if (std::find(languages.begin(), languages.end(), "auto") != languages.end())
        chips.push_back(rowText("Transcription.ProviderAutoLanguageChip"));
    else if (languages.size() == 1)
        chips.push_back(rowText("Transcription.ProviderOneLanguageChip"));
    else
        chips.push_back(rowText("Transcription.ProviderLanguagesFormat", {std::to_string(languages.size())}));
    if (auto text = progressText()) chips.push_back(*text);
    // This does not ask whether a download is running, so the bytes of a stopped one stay visible
    // until the model is complete.
    if (localState && localState->partialSize >= 1 && !localState->isDownloaded)
        chips.push_back(rowText("Transcription.ProviderPartialDownloadFormat",
                                {base::formatByteCount(localState->partialSize, base::ByteCountStyle::file)}));
    return chips;
}

bool TranscriptionProviderRowModel::showsProgressBar() const {
    return isInstalling || (localState && (localState->isDownloading || localState->isExtracting));
}

// Idle and just started both give 0 here; progress() tells them apart.
double TranscriptionProviderRowModel::progressValue() const {
    return clampedFraction(localState ? localState->downloadProgress.value_or(0) : 0);
}

bool TranscriptionProviderRowModel::showsStatusMessage() const { return statusMessage && !showsProgressBar(); }

// An empty result means no work is running, while 0 means work is running but no fraction is
// known. The value is not clamped, so callers must do that.
std::optional<double> TranscriptionProviderRowModel::progress() const {
    if (isInstalling) return localState ? localState->downloadProgress.value_or(0) : 0;
    if (localState && (localState->isDownloading || localState->isExtracting)) return localState->downloadProgress.value_or(0);
    return std::nullopt;
}

std::optional<std::string> TranscriptionProviderRowModel::progressText() const {
    const auto fraction = progress();
    if (!fraction) return std::nullopt;
    // Clamping first keeps NaN away from lround and the result within 0 to 100: 0.456 becomes 46.
    const std::string percent = std::to_string(std::lround(clampedFraction(*fraction) * 100));
    if (localState && localState->downloadSpeed && std::isfinite(*localState->downloadSpeed) && *localState->downloadSpeed > 0)
        return rowText("Transcription.ProviderPercentWithSpeedFormat", {percent, formattedSpeed(*localState->downloadSpeed)});
    return rowText("Transcription.ProviderPercentOnlyFormat", {percent});
}

std::string TranscriptionProviderRowModel::formattedSpeed(double bytesPerSecond) {
    // Converting NaN or infinity to an integer is undefined, hence the test before the cast. The
    // fraction is cut off, so 1536.9 counts as 1536 bytes.
    const auto bytes = std::isfinite(bytesPerSecond) ? static_cast<std::int64_t>(std::trunc(bytesPerSecond)) : 0;
    return rowText("Transcription.ProviderPerSecondFormat", {base::formatByteCount(bytes, base::ByteCountStyle::file)});
}

// The order of the tests decides. Running work hides the installed state, and a downloaded model
// is reported as such even if it has no managed download. With an engine this build lacks, a
// downloaded model gives unsupportedInstalled and one that could still be fetched gives
// unsupported.
TranscriptionProviderRowModel::ActionArea TranscriptionProviderRowModel::actionArea() const {
    if (!provider.backend.localModel()) return ActionArea::settings;
    if (isInstalling) return ActionArea::progress;
    if (localState && (localState->isDownloading || localState->isExtracting)) return ActionArea::progress;
    if (localState && localState->isDownloaded) return isEngineSupported() ? ActionArea::installed : ActionArea::unsupportedInstalled;
    if (!hasDownloadURL()) return ActionArea::unavailable;
    return isEngineSupported() ? ActionArea::download : ActionArea::unsupported;
}

// The first match wins: a summary row without highlighting keeps its fixed tint even under the
// pointer, and the active highlight also beats hovering.
RowTint TranscriptionProviderRowModel::tint(double summary, double highlighted, double hovered) const {
    if (presentation == Presentation::summary && !showsSelectionHighlight) return {RowTint::Base::primary, summary};
    if (showsSelectionHighlight && isActive) return {RowTint::Base::accent, highlighted};
    if (isHovered) return {RowTint::Base::primary, hovered};
    return {};
}

void TranscriptionProviderRowModel::navigate() const {
    if (onNavigate) onNavigate();
}

void TranscriptionProviderRowModel::openSettings() const {
    if (isSettingsPresented.set) isSettingsPresented.set(true);
}

}  // namespace sonatrasettings

/*
 * Turns the settings model's execution state and latest debug info into what the debugger shows: a
 * status line, output rows, formatted payloads and the names of the models used. Results are
 * worked out from the model on demand and not cached, so a caller has to ask again after a change.
 * Speech models are looked up in the transcription catalogue, prompt models in the user's provider
 * configurations and the AI provider descriptors. performPrimaryAction() is the one path that
 * makes the model act.
 */
#include <sonatrasettings/debugger/SonatraDebuggerViewModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/debugger/DebugPayloadPresentation.h>

#include "SonatraSettingsStrings.h"

#include <base/NumberFormatter.h>
#include <base/Text.h>

#include <QUrl>

#include <algorithm>

namespace sonatrasettings {
namespace {

using keelbase::VoiceCaptureStage;

// The purpose of a recording, transcribing or processing stage; none for the others.
const keelbase::VoiceCapturePurpose* purposeOf(const VoiceCaptureStage& stage) {
    // The pointer returned leads into the stage passed in, so it may be used only while that stage
    // lives.
    if (const auto* recording = std::get_if<VoiceCaptureStage::Recording>(&stage.value)) return &recording->purpose;
    if (const auto* transcribing = std::get_if<VoiceCaptureStage::Transcribing>(&stage.value)) return &transcribing->purpose;
    if (const auto* processing = std::get_if<VoiceCaptureStage::Processing>(&stage.value)) return &processing->purpose;
    return nullptr;
}

// A stage without a purpose, such as an idle one, counts as no test.
bool isTest(const VoiceCaptureStage& stage) {
    const auto* purpose = purposeOf(stage);
    return purpose && purpose->is<keelbase::VoiceCapturePurpose::TranscriptionTest>();
}

OutputLineModel line(std::string label, std::optional<std::string> value, std::string placeholder) {
    OutputLineModel row;
    row.label = std::move(label);
    row.value = std::move(value);
    row.placeholder = std::move(placeholder);
    return row;
}

}  // namespace

SonatraDebuggerViewModel::SonatraDebuggerViewModel(SonatraSettingsModelProtocol& model,
                                                   std::vector<keelbase::TranscriptionProviderDescriptor> catalogue,
                                                   std::vector<keelbase::AIProviderDescriptor> aiProviders)
    : model_(model), catalogue_(std::move(catalogue)), aiProviders_(std::move(aiProviders)) {}

bool SonatraDebuggerViewModel::isArmedOrRunning() const { return isTest(model_.sonatraExecutionState().stage); }

std::string SonatraDebuggerViewModel::statusText() const {
    // The stage is copied once so that the checks below all judge the same one.
    const auto stage = model_.sonatraExecutionState().stage;
    if (isTest(stage)) {
        // A test in the recording stage may be armed and still waiting, or already taking in
        // sound; isAudioCapturing() tells the two apart.
        if (stage.is<VoiceCaptureStage::Recording>())
            return localized(model_.isAudioCapturing() ? "VoiceDebugger.ListeningStatus" : "VoiceDebugger.TranscriptionTestArmedStatus");
        if (stage.is<VoiceCaptureStage::Transcribing>())
            return localized(model_.isLocalModelInitializing() ? "VoiceDebugger.InitializingModelsStatus"
                                                               : "VoiceDebugger.TranscribingTestAudioStatus");
        // isTest() holds for recording, transcribing and processing alone, so processing is what
        // is left here.
        return localized("VoiceDebugger.PolishingTranscriptStatus");
    }
    // Outside a test the last automation result is shown if there is one, otherwise the idle text.
    if (auto summary = model_.sonatraAutomationResultSummary()) return *summary;
    return localized("VoiceDebugger.IdleStatus");
}

void SonatraDebuggerViewModel::performPrimaryAction() {
    // Capturing has to be asked first: a test that is taking in sound also counts as armed or
    // running, and the second branch would cancel it instead of finishing it. The first branch
    // applies to other captures too, not just tests.
    if (model_.isAudioCapturing())
        model_.finishActiveVoiceCaptureIfPossible();
    else if (isArmedOrRunning())
        model_.cancelSonatraTranscriptionTest();
    else
        model_.armSonatraTranscriptionTest();
}

DebuggerToolbarModel SonatraDebuggerViewModel::toolbar() const {
    return {localized("VoiceDebugger.TranscriptionPipelineOutputTitle"), statusText(), isArmedOrRunning(), model_.isAudioCapturing(),
            model_.latestCapturedAudioDuration()};
}

// Gives five fixed rows and up to three more, for the two optional timings and an error, so
// between five and eight. The view compares this number with its widgets to decide whether to fill
// them in place or make them anew.
std::vector<OutputLineModel> SonatraDebuggerViewModel::rows() const {
    const auto state = model_.sonatraExecutionState();
    const auto debug = model_.latestDebugInfo();
    const std::string noData = localized("VoiceDebugger.NoDataPlaceholder");
    std::vector<OutputLineModel> rows;
    rows.push_back(line(localized("VoiceDebugger.PartialResultLabel"), state.partialText, localized("VoiceDebugger.SpeakingLivePlaceholder")));
    // This stage and the gating below have no text of their own, so each gets a row only when a
    // duration was recorded for it.
    if (debug.voiceFocusDurationMs) {
        rows.push_back(line("Voice Focus (Diarization)", std::nullopt, "Cumulative processing time"));
        rows.back().timing = debug.voiceFocusDurationMs;
    }
    if (debug.vadGatingDurationMs) {
        rows.push_back(line("VAD Gating", std::nullopt, "Cumulative processing time"));
        rows.back().timing = debug.vadGatingDurationMs;
    }
    rows.push_back(line("Raw Text", state.recognizedText, noData));
    rows.back().timing = debug.asrDurationMs;
    rows.back().modelMetadata = asrMetadata();
    rows.push_back(line("Language Routing", debug.asrLanguageDiagnostics, "No language route recorded"));
    // Two durations share this row: the autocorrect time goes into the label, when there is one,
    // and the cleaning time into the row's timing.
    rows.push_back(line(debug.autocorrectDurationMs
                            ? localizedFormat("VoiceDebugger.CleanedTextWithAutocorrectFormat", {base::formatInteger(*debug.autocorrectDurationMs)})
                            : localized("VoiceDebugger.CleanedTextLabel"),
                        state.cleanedText, noData));
    rows.back().timing = debug.cleaningDurationMs;
    rows.push_back(line("LLM", state.postProcessedText, noData));
    rows.back().timing = debug.promptDurationMs;
    rows.back().modelMetadata = promptMetadata();
    rows.back().showsParenthesizedModelName = true;
    // An empty error text counts as no error and adds no row.
    if (state.lastError && !state.lastError->empty()) {
        rows.push_back(line(localized("VoiceDebugger.PipelineErrorLabel"), state.lastError, noData));
        rows.back().isError = true;
    }
    return rows;
}

std::optional<std::string> SonatraDebuggerViewModel::formattedPromptRequest() const { return prettyPrintedJSON(model_.latestDebugInfo().promptRequest); }

std::optional<std::string> SonatraDebuggerViewModel::formattedPromptResponse() const {
    return prettyPrintedJSON(model_.latestDebugInfo().promptResponse);
}

// This error comes from the debug info and goes to the auditor; the error row in rows() comes from
// the execution state, so one can be set without the other.
std::optional<std::string> SonatraDebuggerViewModel::payloadError() const { return model_.latestDebugInfo().lastError; }

std::optional<DebugModelMetadata> SonatraDebuggerViewModel::asrMetadata() const {
    const auto id = model_.latestDebugInfo().asrModelID;
    // A blank id is treated like a missing one, so the row gets no model name at all.
    if (!id || base::isBlank(*id)) return std::nullopt;
    const auto row = std::find_if(catalogue_.begin(), catalogue_.end(), [&](const auto& provider) { return provider.id == *id; });
    // An id the catalogue does not know is shown as it is, with no source, since nothing here
    // tells whether it is local or cloud.
    if (row == catalogue_.end()) return DebugModelMetadata{*id, std::nullopt};
    return DebugModelMetadata{row->name, row->backend.cloudProvider() ? DebugModelSource::cloud : DebugModelSource::local};
}

std::optional<DebugModelMetadata> SonatraDebuggerViewModel::promptMetadata() const {
    // The id recorded with the last prompt goes before the one now selected. Only a missing id
    // falls back to the selection; a blank one ends in no metadata.
    auto id = model_.latestDebugInfo().promptModelID;
    if (!id) id = model_.sonatraExecutionState().selectedModelID;
    if (!id) return std::nullopt;
    // Trimmed before the lookups, which compare ids exactly.
    const std::string modelID = base::trimmed(*id);
    if (modelID.empty()) return std::nullopt;
    const auto providerID = promptProviderID(modelID);
    return DebugModelMetadata{promptModelDisplayName(modelID, providerID), providerID ? promptModelSource(*providerID) : std::nullopt};
}

// Finds the provider by falling certainty: the selected one if it is known, the default model's if
// the ids match, the one that discovered the model, and last the default model's even though the
// ids differ.
std::optional<std::string> SonatraDebuggerViewModel::promptProviderID(const std::string& modelID) const {
    const auto& settings = model_.sonatraSettings();
    const auto& configurations = settings.aiProviderConfigurations;
    if (const auto selected = model_.sonatraExecutionState().selectedProviderID) {
        // A selected id counts only if a configuration or a descriptor still knows it, so a stale
        // selection does not hide the better matches below.
        const bool known = keelbase::configuration(configurations, *selected) ||
                           std::any_of(aiProviders_.begin(), aiProviders_.end(), [&](const auto& descriptor) { return descriptor.id == *selected; });
        if (known) return selected;
    }
    const auto& fallback = settings.defaultPromptModel;
    if (fallback && fallback->id == modelID) return fallback->providerID;
    for (const auto& configuration : configurations) {
        for (const auto& model : configuration.discoveredModels) {
            if (model.id == modelID) return model.providerID;
        }
    }
    if (fallback) return fallback->providerID;
    return std::nullopt;
}

std::string SonatraDebuggerViewModel::promptModelDisplayName(const std::string& modelID, const std::optional<std::string>& providerID) const {
    const auto& settings = model_.sonatraSettings();
    // Gathered in configuration order, so when several providers list the same id, the search
    // without a provider takes the earliest.
    std::vector<keelbase::AIModelReference> discovered;
    for (const auto& configuration : settings.aiProviderConfigurations)
        discovered.insert(discovered.end(), configuration.discoveredModels.begin(), configuration.discoveredModels.end());
    if (providerID) {
        // Two providers may list the same model id under different display names, so the match on
        // both id and provider is tried before the match on id alone. If neither is found, the
        // default model's name is used, and then the bare id.
        const auto owned = std::find_if(discovered.begin(), discovered.end(),
                                        [&](const auto& model) { return model.id == modelID && model.providerID == *providerID; });
        if (owned != discovered.end()) return owned->displayName;
    }
    const auto any = std::find_if(discovered.begin(), discovered.end(), [&](const auto& model) { return model.id == modelID; });
    if (any != discovered.end()) return any->displayName;
    if (settings.defaultPromptModel && settings.defaultPromptModel->id == modelID) return settings.defaultPromptModel->displayName;
    return modelID;
}

std::optional<DebugModelSource> SonatraDebuggerViewModel::promptModelSource(const std::string& providerID) const {
    const auto configuration = keelbase::configuration(model_.sonatraSettings().aiProviderConfigurations, providerID);
    // Where a configuration is found, its providerID is what the descriptors are matched against;
    // otherwise the id passed in is used directly.
    const std::string descriptorID = configuration ? configuration->providerID : providerID;
    const auto descriptor = std::find_if(aiProviders_.begin(), aiProviders_.end(), [&](const auto& row) { return row.id == descriptorID; });
    if (descriptor == aiProviders_.end()) return std::nullopt;
    switch (descriptor->category) {
    case keelbase::AIProviderCategory::local: return DebugModelSource::local;
    case keelbase::AIProviderCategory::modelServices: return DebugModelSource::cloud;
    case keelbase::AIProviderCategory::openAICompatible: {
        // The address in the configuration goes before the descriptor's default, so a compatible
        // service set to run on localhost shows as local whatever its default is. With neither
        // address the result is cloud.
        const auto address = configuration && configuration->baseURL ? configuration->baseURL : descriptor->defaultBaseURL;
        return isLocalBaseURL(address) ? DebugModelSource::local : DebugModelSource::cloud;
    }
    }
    // Reached only by a category value that no case above names.
    return std::nullopt;
}

// Compares the host alone, so port and path play no part. Qt gives an IPv6 host without its
// brackets, which is why the loopback is written bare. Another machine on the local network is not
// matched and counts as not local.
bool SonatraDebuggerViewModel::isLocalBaseURL(const std::optional<base::URL>& url) {
    if (!url) return false;
    const QString host = QUrl(QString::fromStdString(url->absoluteString())).host(QUrl::FullyEncoded).toLower();
    return host == "localhost" || host == "127.0.0.1" || host == "::1";
}

}  // namespace sonatrasettings

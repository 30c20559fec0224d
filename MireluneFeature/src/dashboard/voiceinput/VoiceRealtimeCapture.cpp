/*
 * Streams a running capture to a realtime transcription session and shows the partial text while
 * the user speaks. Starting a capture launches one coroutine that reads credentials if needed,
 * builds a provider, opens the session and hands over the frames collected meanwhile; a second
 * coroutine reads the results into the execution state. Both run detached, so after waiting they
 * compare the request ID they were started with to the active one. A session that cannot open
 * leaves the collected frames untouched for batch transcription.
 */
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/settings/ProviderCredentials.h>

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/engines/local/LocalRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/DeepgramRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/LanguageContextRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/OpenAIRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/realtime/SonioxRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/StepFunRealtimeTranscriptionProvider.h>
#include <sonatra/runtime/ASRLanguageRoutingResolver.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>

#include <base/Error.h>
#include <base/Text.h>

namespace mirelunefeature {

namespace {

using keelbase::CloudRealtimeTranscriptionAPI;

// The on-device engines publish a preview of the text at this pace.
constexpr platform::Duration localPreviewInterval{0.75};

// Gives null for the services that have no realtime provider here, which the caller treats as
// realtime being unavailable. The options are passed on for Deepgram and Soniox alone. The switch
// has no default case, so a compiler can warn when a new enumerator is not handled.
std::shared_ptr<sonatra::RealtimeTranscriptionProvider> cloudRealtimeProvider(CloudRealtimeTranscriptionAPI api,
                                                                              sonatra::RealtimeTranscriptionEndpoint endpoint,
                                                                              sonatra::TranscriptionProviderOptions options) {
    switch (api) {
        case CloudRealtimeTranscriptionAPI::openAI:
            return std::make_shared<sonatra::OpenAIRealtimeTranscriptionProvider>(std::move(endpoint));
        case CloudRealtimeTranscriptionAPI::deepgram:
            return std::make_shared<sonatra::DeepgramRealtimeTranscriptionProvider>(std::move(endpoint), std::move(options));
        case CloudRealtimeTranscriptionAPI::soniox:
            return std::make_shared<sonatra::SonioxRealtimeTranscriptionProvider>(std::move(endpoint), std::move(options));
        case CloudRealtimeTranscriptionAPI::stepFun:
            return std::make_shared<sonatra::StepFunRealtimeTranscriptionProvider>(std::move(endpoint));
        case CloudRealtimeTranscriptionAPI::aliyunBailian:
            return std::make_shared<sonatra::AliyunBailianRealtimeTranscriptionProvider>(std::move(endpoint));
        case CloudRealtimeTranscriptionAPI::elevenLabs:
        case CloudRealtimeTranscriptionAPI::mistral:
        case CloudRealtimeTranscriptionAPI::assemblyAI:
        case CloudRealtimeTranscriptionAPI::fireworks:
        case CloudRealtimeTranscriptionAPI::doubao:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// Null means that no realtime session is possible, which is not an error. The on-device case is
// decided before the privacy check, since a local model needs no remote permission, and it ignores
// the credentials. Both kinds of provider are returned inside the same language-context wrapper,
// so callers handle them alike.
std::shared_ptr<sonatra::RealtimeTranscriptionProvider> DashboardVoiceInput::makeRealtimeTranscriptionProvider(
    const keelbase::TranscriptionProviderDescriptor& descriptor, const keelbase::SonatraSettings& settings,
    std::shared_ptr<const sonatra::SonatraCredentialStore> credentials) {
    if (!settings.isRealtimeEnabled(descriptor.id, descriptor.supportsRealtime)) return nullptr;
    sonatra::TranscriptionProviderOptions options = settings.resolvedProviderOptions(descriptor);
    if (const auto* model = descriptor.backend.localModel()) {
        return std::make_shared<sonatra::LanguageContextRealtimeTranscriptionProvider>(std::make_shared<sonatra::LocalRealtimeTranscriptionProvider>(
            *model, seams_.engineStore(), std::move(options), localPreviewInterval));
    }
    // Full privacy mode keeps the microphone off the network, the speech test's included.
    if (!mirelunestorage::AppPrivacySettings::allowsRemoteASR(*seams_.defaults)) return nullptr;
    const auto* cloud = descriptor.backend.cloudProvider();
    const auto baseURL = settings.resolvedRealtimeBaseURL(descriptor);
    const auto modelID = settings.resolvedRealtimeModelID(descriptor);
    // A cloud session needs all four: a cloud backend, a realtime API, a base URL and a model ID.
    // The check must come before the endpoint is built, because that dereferences the optionals.
    if (!cloud || !cloud->realtimeAPI || !baseURL || !modelID) return nullptr;
    auto connector = seams_.makeWebSocketConnector ? seams_.makeWebSocketConnector()
                                                   : std::make_shared<sonatra::URLSessionSonatraWebSocketConnector>();
    sonatra::RealtimeTranscriptionEndpoint endpoint{*baseURL, descriptor.id, *modelID, std::move(credentials), std::move(connector)};
    auto provider = cloudRealtimeProvider(*cloud->realtimeAPI, std::move(endpoint), std::move(options));
    if (!provider) return nullptr;
    return std::make_shared<sonatra::LanguageContextRealtimeTranscriptionProvider>(std::move(provider));
}

// Runs synchronously inside the start of collection, after the frame list was emptied, and returns
// as soon as the session coroutine first waits.
void DashboardVoiceInput::startRealtimeCaptureIfAvailable() {
    const auto requestID = activeSonatraRequestID();
    if (!requestID) return;
    keelbase::SonatraSettings settings = sonatraSettings();
    const auto* row = voicerequest::catalogueRow(settings.selectedTranscriptionProviderID);
    if (!row || !settings.isRealtimeEnabled(row->id, row->supportsRealtime)) return;
    runRealtimeSession(*row, std::move(settings), *requestID);
}

// The descriptor, settings and ID are taken by value because the coroutine outlives its caller.
// They also keep the session on the choices made at the start, even if the user changes the
// settings while it opens.
QCoro::Task<void> DashboardVoiceInput::runRealtimeSession(keelbase::TranscriptionProviderDescriptor row, keelbase::SonatraSettings settings,
                                                          base::UUID requestID) {
    const base::LivenessWatch alive = liveness_.watch();
    // Liveness is tested first, so the short-circuit keeps the members from being read after
    // destruction. Comparing the ID as well as the flag matters: if request A ends and request B
    // starts capturing during a wait, the flag is true again but the session belongs to A.
    const auto stillCapturing = [&] { return alive && activeSonatraRequestID() == requestID && isSonatraCapturing(); };
    std::shared_ptr<sonatra::RealtimeTranscriptionSession> session;
    try {
        // A cloud session's keys are read on the keychain's thread before it opens.
        std::shared_ptr<const sonatra::SonatraCredentialStore> credentials;
        // On-device models skip the key read. So does a cloud provider when remote recognition is
        // not allowed; the provider factory below then returns null and the coroutine ends without
        // a session.
        if (row.backend.cloudProvider() && mirelunestorage::AppPrivacySettings::allowsRemoteASR(*seams_.defaults)) {
            auto reading = seams_.readCredentials(bridge::transcriptionProviderRequestReferences(row));
            credentials = co_await std::move(reading);
            if (!stillCapturing()) co_return;
        }
        auto provider = makeRealtimeTranscriptionProvider(row, settings, std::move(credentials));
        if (!provider) co_return;
        const auto* model = row.backend.localModel();
        // An on-device model is named by its own ID, a cloud one by the ID resolved from the
        // settings, so language routing is worked out for the model that will really run.
        const std::optional<std::string> modelID = model ? std::optional(model->id) : settings.resolvedRealtimeModelID(row);
        sonatra::RealtimeTranscriptionStartRequest start{
            sonatra::ASRLanguageRoutingResolver::resolve(settings.configuration(row).languageSelection, row,
                                                         keelbase::ASRTranscriptionTransport::realtime, modelID),
            settings.dictionaryContext};
        auto startingSession = provider->startSession(std::move(start));
        session = co_await std::move(startingSession);
    } catch (const std::exception&) {
        // Logged only for the capture that is still running; a failure that arrives after the user
        // has stopped or started again concerns nobody.
        if (stillCapturing()) seams_.log({"Realtime transcription unavailable; batch fallback will run on release"});
        co_return;
    }
    // Wrapped even if the request has ended meanwhile, because the session is open by now and has
    // to be cancelled through the capture at the end.
    auto capture = std::make_shared<sonatra::RealtimeTranscriptionCapture>(std::move(session));
    // Publishing the capture and copying the backlog happen in one step, so no frame is both in
    // the backlog and sent live, and none is missed.
    std::optional<dashboard::Frames> backlog;
    // There must be no co_await inside this block. If 40 frames were collected while the session
    // opened, those 40 go into the backlog, and frame 41 finds the capture already published.
    if (stillCapturing()) {
        set_activeRealtimeCapture(capture);
        const DashboardTask partialTask;
        set_activeRealtimePartialTask(partialTask);
        readRealtimePartialResults(capture, requestID, partialTask);
        backlog = sonatraCaptureFrames();
    }
    // From here on the code works on locals alone, so it needs no further liveness check. A
    // missing backlog means that the request ended while the session was opening, and the session
    // is closed instead of fed.
    if (backlog) {
        auto appending = capture->append(std::move(*backlog));
        co_await std::move(appending);
    } else {
        co_await capture->cancel();
    }
}

// Runs until the stream ends, the task is cancelled or an error is thrown; a final element does
// not stop it, since more may follow. It holds its own reference to the capture, which therefore
// outlives the member being cleared.
QCoro::Task<void> DashboardVoiceInput::readRealtimePartialResults(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture,
                                                                  base::UUID requestID, DashboardTask task) {
    const base::LivenessWatch alive = liveness_.watch();
    std::optional<std::string> lastPublished;
    try {
        while (true) {
            auto nextElement = capture->partialResults().next(task.token());
            auto element = co_await std::move(nextElement);
            if (!element) break;
            if (!alive) co_return;
            // Results for a request that is no longer active are read and dropped, so old text
            // never appears under a newer request.
            if (activeSonatraRequestID() != requestID) continue;
            std::string text = base::trimmed(element->text);
            // A repeated partial is skipped to spare a state change and an overlay layout: "hello
            // " after "hello" trims to the same text. A final element passes even when its text is
            // unchanged, because it also has to fill the recognized text. The first element always
            // passes, as nothing has been published yet.
            if (!element->isFinal && text == lastPublished) continue;
            lastPublished = text;
            keelbase::SonatraExecutionState state = sonatraExecutionState();
            state.partialText = text;
            if (element->isFinal) state.recognizedText = text;
            set_sonatraExecutionState(std::move(state));
            if (seams_.overlaySync) seams_.overlaySync->refreshVoiceCaptureOverlayLayout();
        }
    } catch (const base::CancellationError&) {
    } catch (const std::exception& error) {
        if (alive && activeSonatraRequestID() == requestID) {
            // The message may come from a service and quote request details, so it is redacted
            // before it reaches the log.
            seams_.log({"Realtime transcription stopped: " + sonatra::SecretRedactor::redact(error.what())});
        }
    }
}

}  // namespace mirelunefeature

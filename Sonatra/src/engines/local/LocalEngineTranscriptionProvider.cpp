#include <sonatra/engines/local/LocalEngineTranscriptionProvider.h>

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

namespace sonatra {

namespace {

// The store replaces the location with the model's own.
const std::filesystem::path placeholderLocation("/");
constexpr platform::Duration streamPreviewInterval{0.75};

// Owns the session and the frames until the session has ended; errors end it by cancelling.
QCoro::Task<void> feed(std::shared_ptr<RealtimeTranscriptionSession> session, std::vector<PCMFrame> frames) {
    bool failed = false;
    try {
        for (auto& frame : frames) {
            auto appending = session->appendPCM16(std::move(frame));
            co_await std::move(appending);
        }
        auto finishing = session->finish();
        co_await std::move(finishing);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto cancelling = session->cancel();
        co_await std::move(cancelling);
    }
}

}  // namespace

LocalEngineTranscriptionProvider::LocalEngineTranscriptionProvider(std::string id, keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                   std::shared_ptr<LocalTranscriptionEngineStore> engineStore)
    : id_(std::move(id)), descriptor(std::move(descriptor)), engineStore(std::move(engineStore)) {}

QCoro::Task<TranscriptionResult> LocalEngineTranscriptionProvider::transcribe(TranscriptionRequest request, base::CancellationToken token) {
    const ResolvedASRLanguageRoute route = request.languageRoute;
    LocalTranscriptionRequest local{descriptor.id, placeholderLocation, std::move(request.audioFrames), request.languageRoute,
                                    request.promptHint, request.providerOptions};
    auto transcribing = engineStore->transcribe(std::move(local), token);
    const TranscriptionResult result = co_await std::move(transcribing);
    co_return result.applying(route);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> LocalEngineTranscriptionProvider::stream(TranscriptionRequest request,
                                                                                                        base::CancellationToken token) {
    LocalTranscriptionRequest local{descriptor.id, placeholderLocation, {}, request.languageRoute, request.promptHint,
                                    request.providerOptions};
    auto startingRealtimeSession = engineStore->startRealtimeSession(std::move(local), streamPreviewInterval, token);
    auto session = co_await std::move(startingRealtimeSession);
    auto results = std::move(session->partialResults());
    feed(std::move(session), std::move(request.audioFrames));
    co_return results;
}

}  // namespace sonatra

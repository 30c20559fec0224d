#include <sonatra/realtime/LanguageContextRealtimeTranscriptionProvider.h>

namespace sonatra {
namespace {

class LanguageContextRealtimeTranscriptionSession final : public RealtimeTranscriptionSession {
public:
    LanguageContextRealtimeTranscriptionSession(std::shared_ptr<RealtimeTranscriptionSession> session, ResolvedASRLanguageRoute route)
        : session_(std::move(session)), route_(std::move(route)) {}

    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return session_->partialResults(); }
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token) override {
        return session_->appendPCM16(std::move(frame), std::move(token));
    }
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token) override {
        auto finishing = session_->finish(std::move(token));
        const TranscriptionResult result = co_await std::move(finishing);
        co_return result.applying(route_);
    }
    QCoro::Task<void> cancel(base::CancellationToken token) override { return session_->cancel(std::move(token)); }

private:
    const std::shared_ptr<RealtimeTranscriptionSession> session_;
    const ResolvedASRLanguageRoute route_;
};

}  // namespace

LanguageContextRealtimeTranscriptionProvider::LanguageContextRealtimeTranscriptionProvider(
    std::shared_ptr<RealtimeTranscriptionProvider> provider)
    : provider_(std::move(provider)) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> LanguageContextRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken token) {
    auto startingSession = provider_->startSession(request, std::move(token));
    auto session = co_await std::move(startingSession);
    co_return std::make_shared<LanguageContextRealtimeTranscriptionSession>(std::move(session), std::move(request.languageRoute));
}

}  // namespace sonatra

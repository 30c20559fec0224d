#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>

#include <memory>

namespace sonatra {

// Wraps a realtime provider so that each session's final result carries the language of the
// route it was opened with (TranscriptionResult::applying). Partial results pass unchanged.
class LanguageContextRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    explicit LanguageContextRealtimeTranscriptionProvider(std::shared_ptr<RealtimeTranscriptionProvider> provider);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    std::shared_ptr<RealtimeTranscriptionProvider> provider_;
};

}  // namespace sonatra

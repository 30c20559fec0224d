#pragma once

#include <sonatra/runtime/TranscriptionRequest.h>
#include <sonatra/engines/cantorel/CantorelAdapter.h>

#include <optional>

namespace sonatra {

// Nemotron streaming: whole clips and push sessions, both with the user's word-boost phrases.
class CantorelNemotronEngine final : public CantorelAdapter<CantorelPackage::NemotronModel, NativeRealtimeLocalTranscriptionEngine> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Nemotron-3.5-ASR-Streaming-0.6B-CoreML-INT8";

    CantorelNemotronEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startRealtimeSession(LocalTranscriptionRequest request,
                                                                                    base::CancellationToken token = {}) override;

    // The comma-separated "word_boost_phrases" text, each phrase trimmed of spaces and tabs; none
    // when no phrase is left or the option is not text.
    static std::optional<CantorelPackage::WordBoosting> wordBoosting(const TranscriptionProviderOptions& options);
};

}  // namespace sonatra

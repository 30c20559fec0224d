#pragma once

#include <sonatra/engines/cantorel/CantorelAdapter.h>

namespace sonatra {

// Parakeet EOU: whole clips and push sessions, which never receive a language.
class CantorelParakeetStreamingEngine final
    : public CantorelAdapter<CantorelPackage::ParakeetEOUModel, NativeRealtimeLocalTranscriptionEngine> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Parakeet-EOU-120M-CoreML-INT8";

    CantorelParakeetStreamingEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startRealtimeSession(LocalTranscriptionRequest request,
                                                                                    base::CancellationToken token = {}) override;
};

}  // namespace sonatra

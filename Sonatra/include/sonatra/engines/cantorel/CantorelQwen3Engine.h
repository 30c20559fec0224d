#pragma once

#include <sonatra/engines/cantorel/CantorelAdapter.h>

namespace sonatra {

// Qwen3-ASR over whole clips, fed at 16 kHz whatever the model declares.
class CantorelQwen3Engine final : public CantorelAdapter<CantorelPackage::Qwen3Model> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Qwen3-ASR-0.6B-MLX-4bit";

    CantorelQwen3Engine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
};

}  // namespace sonatra

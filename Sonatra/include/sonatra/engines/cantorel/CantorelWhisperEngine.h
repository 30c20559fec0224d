#pragma once

#include <sonatra/engines/cantorel/CantorelAdapter.h>

namespace sonatra {

// Whisper (Large-v3-Turbo by default) over whole clips; unloading only drops the model.
class CantorelWhisperEngine final : public CantorelAdapter<CantorelPackage::WhisperModel> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Whisper-Large-v3-Turbo-CoreML";

    CantorelWhisperEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
};

}  // namespace sonatra

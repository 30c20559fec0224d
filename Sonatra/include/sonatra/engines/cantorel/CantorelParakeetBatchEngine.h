#pragma once

#include <sonatra/engines/cantorel/CantorelAdapter.h>

namespace sonatra {

// Parakeet TDT over whole clips.
class CantorelParakeetBatchEngine final : public CantorelAdapter<CantorelPackage::ParakeetTDTModel> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Parakeet-TDT-v3-CoreML-INT8-30s";

    CantorelParakeetBatchEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
};

}  // namespace sonatra

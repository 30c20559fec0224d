#pragma once

#include <sonatra/engines/cantorel/CantorelAdapter.h>

namespace sonatra {

// Omnilingual CTC in its CoreML form over whole clips; always detects the language.
class CantorelOmnilingualCoreMLEngine final : public CantorelAdapter<CantorelPackage::OmnilingualModel> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Omnilingual-ASR-CTC-300M-CoreML-INT8-10s";

    CantorelOmnilingualCoreMLEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
};

}  // namespace sonatra

#pragma once

#include <sonatra/engines/cantorel/CantorelAdapter.h>

namespace sonatra {

// Omnilingual CTC in its MLX form over whole clips; the size and bit width come from the repository id.
class CantorelOmnilingualMLXEngine final : public CantorelAdapter<CantorelPackage::OmnilingualModel> {
public:
    static constexpr const char* defaultRepository = "tarnfeld/Omnilingual-ASR-CTC-1B-MLX-8bit";

    CantorelOmnilingualMLXEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<CantorelPackage> package);

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;

    struct Variant {
        CantorelPackage::OmnilingualSize size;
        int bits;
        friend bool operator==(const Variant&, const Variant&) = default;
    };
    // Markers sought in the whole id, lower-cased: "7b", "3b", "1b" (else 300M); "8bit" or "8-bit" (else 4).
    static Variant parseVariant(const std::string& repository);
};

}  // namespace sonatra

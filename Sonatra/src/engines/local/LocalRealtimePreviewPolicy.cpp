#include <sonatra/engines/local/LocalRealtimePreviewPolicy.h>

#include <base/RawValues.h>

#include <algorithm>
#include <array>

namespace sonatra {

namespace {

struct Preset {
    double interval;  // seconds
    double window;    // seconds
};

// One row per engine type, in the enumeration's order.
constexpr auto presets = std::to_array<Preset>({
    {0.75, 18},  // coreWhisper
    {1.2, 18},   // whisperCpp
    {0.9, 16},   // senseVoice
    {1.2, 18},   // moonshine
    {1.2, 18},   // placeholder
    {0.9, 16},   // parakeet
    {1.2, 18},   // gigaAM
    {1.2, 18},   // canary
    {1.2, 15},   // cohere
    {0.75, 18},  // qwen3ASR
    {1.5, 12},   // voxtral
    {1.2, 15},   // glmASR
    {1.2, 15},   // granite
    {1.2, 15},   // fireRed
    {0.75, 18},  // appleSpeech
    {0.9, 16},   // cantorelQwen3
    {1.2, 18},   // cantorelWhisper
    {1.2, 18},   // cantorelParakeet
    {0.75, 18},  // cantorelParakeetStreaming
    {0.75, 18},  // cantorelNemotronStreaming
    {1.2, 18},   // cantorelOmnilingualCoreML
    {1.2, 18},   // cantorelOmnilingualMLX
});
static_assert(presets.size() == std::size(base::RawValues<keelbase::LocalTranscriptionEngineType>::cases));

constexpr platform::Duration previewThreshold{0.02};

}  // namespace

LocalRealtimePreviewPolicy LocalRealtimePreviewPolicy::policy(keelbase::LocalTranscriptionEngineType engineType,
                                                              platform::Duration requestedInterval) {
    const Preset& preset = presets.at(static_cast<std::size_t>(engineType));
    if (requestedInterval > previewThreshold) {
        return {std::max(requestedInterval, platform::Duration(preset.interval)), 0.65, 0.45, preset.window};
    }
    return {requestedInterval, 0, 0, preset.window};
}

}  // namespace sonatra

#pragma once

#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <memory>

namespace sonatra {

// One loaded Qwen3-ASR model, shared by its engine and the engine's live sessions.
struct Qwen3ASRModelBox {
    const std::shared_ptr<MLXSpeechPackage::Qwen3ASRModel> model;
};

}  // namespace sonatra

#include <sonatra/engines/mlx/MLXTranscriptionEngineLoader.h>

#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/engines/mlx/MLXGenericSTTEngine.h>
#include <sonatra/engines/mlx/MLXGraniteSpeechEngine.h>
#include <sonatra/engines/mlx/MLXOneShotGenerationEngine.h>
#include <sonatra/engines/mlx/MLXQwen3ASREngine.h>
#include <sonatra/engines/mlx/MLXSenseVoiceEngine.h>
#include <sonatra/engines/mlx/VoxtralTranscriptionEngine.h>
#include <sonatra/engines/packages/LocalEnginePackageError.h>

#include "engines/packages/BackgroundPool.h"

namespace sonatra::MLXTranscriptionEngineLoader {

namespace {

using keelbase::LocalTranscriptionEngineType;

// The one checkpoint that the Voxtral package runs; every other Voxtral checkpoint is generic.
constexpr const char* voxtralPackageModelID = "voxtral-realtime-mini-4b-6bit";

template <class Package>
std::shared_ptr<Package> installed(const std::shared_ptr<Package>& package, const char* family) {
    if (!package) throw LocalEnginePackageError::runtimeUnavailable(family);
    return package;
}

}  // namespace

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                  std::filesystem::path modelURL, EnginePackages packages) {
    const std::string& id = descriptor.id;
    switch (descriptor.engineType) {
    case LocalTranscriptionEngineType::senseVoice: {
        auto mlx = installed(packages.mlx, "MLX");
        auto loading = onBackgroundPool([mlx, modelURL] { return mlx->loadSenseVoice(modelURL); });
        auto model = co_await std::move(loading);
        co_return std::make_shared<MLXSenseVoiceEngine>(id, std::move(model));
    }
    case LocalTranscriptionEngineType::parakeet: {
        auto mlx = installed(packages.mlx, "MLX");
        auto awaited2 = onBackgroundPool(
            [mlx, modelURL] { return mlx->loadParakeet(modelURL, MLXSpeechPackage::ComputeDataType::bfloat16); });
        auto model = co_await std::move(awaited2);
        co_return std::make_shared<MLXParakeetEngine>(id, std::move(model));
    }
    case LocalTranscriptionEngineType::cohere: {
        auto mlx = installed(packages.mlx, "MLX");
        auto awaited3 = onBackgroundPool([mlx, modelURL] { return mlx->loadCohere(modelURL); });
        auto model = co_await std::move(awaited3);
        co_return std::make_shared<MLXCohereEngine>(id, std::move(model));
    }
    case LocalTranscriptionEngineType::qwen3ASR: {
        auto awaited4 = installed(packages.mlx, "MLX")->loadQwen3ASR(modelURL);
        auto model = co_await std::move(awaited4);
        co_return std::make_shared<MLXQwen3ASREngine>(id, std::move(model));
    }
    case LocalTranscriptionEngineType::voxtral: {
        if (id == voxtralPackageModelID) {
            auto voxtral = installed(packages.voxtral, "Voxtral");
            auto awaited5 = onBackgroundPool([voxtral, modelURL] { return voxtral->makeTranscriber(modelURL); });
            auto transcriber = co_await std::move(awaited5);
            co_return std::make_shared<VoxtralTranscriptionEngine>(id, std::move(transcriber), packages.mlx);
        }
        auto mlx = installed(packages.mlx, "MLX");
        auto awaited6 = onBackgroundPool([mlx, modelURL] { return mlx->loadVoxtralRealtime(modelURL); });
        auto model = co_await std::move(awaited6);
        co_return std::make_shared<MLXGenericSTTEngine>(id, std::move(model), "MLX Voxtral", LocalTranscriptionEngineType::voxtral);
    }
    case LocalTranscriptionEngineType::glmASR: {
        auto awaited7 = installed(packages.mlx, "MLX")->loadGLMASR(modelURL);
        auto model = co_await std::move(awaited7);
        co_return std::make_shared<MLXGenericSTTEngine>(id, std::move(model), "MLX GLM ASR", LocalTranscriptionEngineType::glmASR);
    }
    case LocalTranscriptionEngineType::granite: {
        auto awaited8 = installed(packages.mlx, "MLX")->loadGranite(modelURL);
        auto model = co_await std::move(awaited8);
        co_return std::make_shared<MLXGraniteSpeechEngine>(id, std::move(model));
    }
    case LocalTranscriptionEngineType::fireRed: {
        auto mlx = installed(packages.mlx, "MLX");
        auto awaited9 = onBackgroundPool([mlx, modelURL] { return mlx->loadFireRed(modelURL); });
        auto model = co_await std::move(awaited9);
        co_return std::make_shared<MLXGenericSTTEngine>(id, std::move(model), "MLX FireRed ASR", LocalTranscriptionEngineType::fireRed);
    }
    default:
        throw LocalTranscriptionEngineError::unknownModel(id);
    }
}

}  // namespace sonatra::MLXTranscriptionEngineLoader

#include <sonatra/engines/local/BundledLocalTranscriptionEngineFactory.h>

#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/engines/cantorel/CantorelEngineLoader.h>
#include <sonatra/engines/mlx/MLXTranscriptionEngineLoader.h>
#include <sonatra/engines/system/AppleSpeechTranscriptionEngine.h>
#include <sonatra/engines/whisper/FoundationSonatraProcessRunner.h>

#include <platform/StandardPaths.h>

namespace sonatra {

using keelbase::LocalTranscriptionArtifactFormat;

BundledLocalTranscriptionEngineFactory::BundledLocalTranscriptionEngineFactory(WhisperCPPTranscriptionEngineFactory whisperCppFactory,
                                                                               EnginePackages packages)
    : coreWhisperFactory(packages.coreWhisper), whisperCppFactory(std::move(whisperCppFactory)), packages(std::move(packages)) {}

BundledLocalTranscriptionEngineFactory BundledLocalTranscriptionEngineFactory::standard() {
    return BundledLocalTranscriptionEngineFactory(WhisperCPPTranscriptionEngineFactory(
        std::nullopt, std::make_shared<FoundationSonatraProcessRunner>(), platform::StandardPaths::privateTemporaryDirectory("Mirelune-Temp")));
}

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> BundledLocalTranscriptionEngineFactory::loading(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path modelURL, base::CancellationToken token) {
    switch (descriptor.artifactFormat) {
    case LocalTranscriptionArtifactFormat::whisperCppModel:
        return whisperCppFactory.loadEngine(std::move(descriptor), std::move(modelURL), token);
    case LocalTranscriptionArtifactFormat::systemSpeech:
        return AppleSpeechTranscriptionEngine::load(descriptor.id);
    case LocalTranscriptionArtifactFormat::mlxCheckpointDirectory:
        return MLXTranscriptionEngineLoader::loadEngine(std::move(descriptor), std::move(modelURL), packages);
    case LocalTranscriptionArtifactFormat::coreWhisperManaged:
        return coreWhisperFactory.loadEngine(std::move(descriptor), std::move(modelURL), token);
    case LocalTranscriptionArtifactFormat::cantorelModule:
        return CantorelEngineLoader::loadEngine(std::move(descriptor), std::move(modelURL), packages);
    case LocalTranscriptionArtifactFormat::unknown:
        break;
    }
    throw LocalTranscriptionEngineError::unsupportedArtifact(descriptor.id, descriptor.artifactFormat);
}

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> BundledLocalTranscriptionEngineFactory::loadEngine(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path modelURL, base::CancellationToken token) {
    auto engine = loading(std::move(descriptor), std::move(modelURL), std::move(token));
    co_return co_await std::move(engine);
}

}  // namespace sonatra

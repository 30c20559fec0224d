#include <sonatra/local/BundledLocalTranscriptionEngineFactory.h>

#include <sonatra/LocalTranscriptionEngineError.h>
#include <sonatra/cantorel/CantorelEngineLoader.h>
#include <sonatra/mlx/MLXTranscriptionEngineLoader.h>
#include <sonatra/system/AppleSpeechTranscriptionEngine.h>
#include <sonatra/whisper/FoundationSonatraProcessRunner.h>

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

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> BundledLocalTranscriptionEngineFactory::loadEngine(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path modelURL, base::CancellationToken token) {
    switch (descriptor.artifactFormat) {
    case LocalTranscriptionArtifactFormat::whisperCppModel:
        co_return co_await whisperCppFactory.loadEngine(std::move(descriptor), std::move(modelURL), token);
    case LocalTranscriptionArtifactFormat::systemSpeech:
        co_return std::make_shared<AppleSpeechTranscriptionEngine>(descriptor.id);
    case LocalTranscriptionArtifactFormat::mlxCheckpointDirectory:
        co_return co_await MLXTranscriptionEngineLoader::loadEngine(std::move(descriptor), std::move(modelURL), packages);
    case LocalTranscriptionArtifactFormat::coreWhisperManaged:
        co_return co_await coreWhisperFactory.loadEngine(std::move(descriptor), std::move(modelURL), token);
    case LocalTranscriptionArtifactFormat::cantorelModule:
        co_return co_await CantorelEngineLoader::loadEngine(std::move(descriptor), std::move(modelURL), packages);
    case LocalTranscriptionArtifactFormat::unknown:
        break;
    }
    throw LocalTranscriptionEngineError::unsupportedArtifact(descriptor.id, descriptor.artifactFormat);
}

}  // namespace sonatra

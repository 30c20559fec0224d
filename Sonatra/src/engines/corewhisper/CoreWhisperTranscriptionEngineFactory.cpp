#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngineFactory.h>

#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngine.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>
#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/engines/packages/LocalEnginePackageError.h>

namespace sonatra {

CoreWhisperTranscriptionEngineFactory::CoreWhisperTranscriptionEngineFactory(std::shared_ptr<CoreWhisperPackage> package)
    : package_(std::move(package)) {}

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> CoreWhisperTranscriptionEngineFactory::loadEngine(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path modelURL, base::CancellationToken) {
    if (descriptor.engineType != keelbase::LocalTranscriptionEngineType::coreWhisper)
        throw CoreWhisperTranscriptionError::unsupportedEngine(descriptor.engineType);
    if (!CoreWhisperModelSupport::isModelInstalled(modelURL)) throw CoreWhisperTranscriptionError::modelNotInstalled();
    if (!package_) throw LocalEnginePackageError::runtimeUnavailable("CoreWhisper");
    auto making = CoreWhisperTranscriptionEngine::make(descriptor.id, std::move(modelURL), package_);
    co_return co_await std::move(making);
}

}  // namespace sonatra

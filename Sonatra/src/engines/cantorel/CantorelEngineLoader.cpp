#include <sonatra/engines/cantorel/CantorelEngineLoader.h>

#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/engines/cantorel/CantorelNemotronEngine.h>
#include <sonatra/engines/cantorel/CantorelOmnilingualCoreMLEngine.h>
#include <sonatra/engines/cantorel/CantorelOmnilingualMLXEngine.h>
#include <sonatra/engines/cantorel/CantorelParakeetBatchEngine.h>
#include <sonatra/engines/cantorel/CantorelParakeetStreamingEngine.h>
#include <sonatra/engines/cantorel/CantorelQwen3Engine.h>
#include <sonatra/engines/cantorel/CantorelWhisperEngine.h>

namespace sonatra::CantorelEngineLoader {

namespace {

std::shared_ptr<LocalTranscriptionEngine> adapter(const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                                                  std::shared_ptr<CantorelPackage> package) {
    using Type = keelbase::LocalTranscriptionEngineType;
    switch (descriptor.engineType) {
    case Type::cantorelQwen3: return std::make_shared<CantorelQwen3Engine>(descriptor, std::move(package));
    case Type::cantorelWhisper: return std::make_shared<CantorelWhisperEngine>(descriptor, std::move(package));
    case Type::cantorelParakeet: return std::make_shared<CantorelParakeetBatchEngine>(descriptor, std::move(package));
    case Type::cantorelParakeetStreaming: return std::make_shared<CantorelParakeetStreamingEngine>(descriptor, std::move(package));
    case Type::cantorelNemotronStreaming: return std::make_shared<CantorelNemotronEngine>(descriptor, std::move(package));
    case Type::cantorelOmnilingualCoreML: return std::make_shared<CantorelOmnilingualCoreMLEngine>(descriptor, std::move(package));
    case Type::cantorelOmnilingualMLX: return std::make_shared<CantorelOmnilingualMLXEngine>(descriptor, std::move(package));
    default: throw LocalTranscriptionEngineError::unknownModel(descriptor.id);
    }
}

}  // namespace

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path,
                                                                  EnginePackages packages) {
    co_return adapter(descriptor, std::move(packages.cantorel));
}

}  // namespace sonatra::CantorelEngineLoader

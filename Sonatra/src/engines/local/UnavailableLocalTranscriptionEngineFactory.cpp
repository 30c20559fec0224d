#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/engines/local/UnavailableLocalTranscriptionEngineFactory.h>

namespace sonatra {

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> UnavailableLocalTranscriptionEngineFactory::loadEngine(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path, base::CancellationToken) {
    throw SonatraProviderError::unsupportedProvider(descriptor.name + " local engine is not installed yet.");
    co_return std::shared_ptr<LocalTranscriptionEngine>();
}

}  // namespace sonatra

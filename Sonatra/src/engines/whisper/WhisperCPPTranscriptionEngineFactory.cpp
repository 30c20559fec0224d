#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngineFactory.h>

#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngine.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionError.h>

namespace sonatra {

WhisperCPPTranscriptionEngineFactory::WhisperCPPTranscriptionEngineFactory(std::optional<std::filesystem::path> executableURL,
                                                                           std::shared_ptr<SonatraProcessRunning> processRunner,
                                                                           std::filesystem::path temporaryDirectory)
    : WhisperCPPTranscriptionEngineFactory(WhisperCPPExecutableLocator::standard(std::move(executableURL)), std::move(processRunner),
                                           std::move(temporaryDirectory)) {}

WhisperCPPTranscriptionEngineFactory::WhisperCPPTranscriptionEngineFactory(WhisperCPPExecutableLocator executableLocator,
                                                                           std::shared_ptr<SonatraProcessRunning> processRunner,
                                                                           std::filesystem::path temporaryDirectory)
    : executableLocator(std::move(executableLocator)), processRunner(std::move(processRunner)), temporaryDirectory(std::move(temporaryDirectory)) {}

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> WhisperCPPTranscriptionEngineFactory::loadEngine(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path modelURL, base::CancellationToken) {
    if (descriptor.engineType != keelbase::LocalTranscriptionEngineType::whisperCpp) {
        throw WhisperCPPTranscriptionError::unsupportedEngine(descriptor.engineType);
    }
    auto executable = executableLocator.executableURL();
    if (!executable) throw WhisperCPPTranscriptionError::executableNotFound();
    co_return std::make_shared<WhisperCPPTranscriptionEngine>(descriptor.id, std::move(modelURL), std::move(*executable), processRunner,
                                                              temporaryDirectory);
}

}  // namespace sonatra

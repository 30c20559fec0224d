#pragma once

#include <sonatra/engines/LocalTranscriptionEngineFactory.h>
#include <sonatra/engines/whisper/SonatraProcessRunning.h>
#include <sonatra/engines/whisper/WhisperCPPExecutableLocator.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace sonatra {

// Loads whisper.cpp models: finds the tool at every load; the model file is only read by the tool.
struct WhisperCPPTranscriptionEngineFactory final : LocalTranscriptionEngineFactory {
    // The program's locator (WhisperCPPExecutableLocator::standard) with the explicit tool.
    WhisperCPPTranscriptionEngineFactory(std::optional<std::filesystem::path> executableURL,
                                         std::shared_ptr<SonatraProcessRunning> processRunner, std::filesystem::path temporaryDirectory);
    WhisperCPPTranscriptionEngineFactory(WhisperCPPExecutableLocator executableLocator, std::shared_ptr<SonatraProcessRunning> processRunner,
                                         std::filesystem::path temporaryDirectory);

    QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                      std::filesystem::path modelURL,
                                                                      base::CancellationToken token = {}) override;

    WhisperCPPExecutableLocator executableLocator;
    std::shared_ptr<SonatraProcessRunning> processRunner;
    std::filesystem::path temporaryDirectory;
};

}  // namespace sonatra

#pragma once

#include <sonatra/engines/LocalTranscriptionEngineFactory.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngineFactory.h>
#include <sonatra/engines/packages/EnginePackages.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngineFactory.h>

namespace sonatra {

// The program's engine factory: picks the engine by the model's artifact format; the package
// engines run on the process's engine packages.
struct BundledLocalTranscriptionEngineFactory final : LocalTranscriptionEngineFactory {
    explicit BundledLocalTranscriptionEngineFactory(WhisperCPPTranscriptionEngineFactory whisperCppFactory,
                                                    EnginePackages packages = EnginePackages::process());

    // The whisper.cpp tool found by the program's locator, run by a FoundationSonatraProcessRunner
    // in the user's private temporary folder.
    static BundledLocalTranscriptionEngineFactory standard();

    QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                      std::filesystem::path modelURL,
                                                                      base::CancellationToken token = {}) override;

    // The engine's load by artifact format; throws for a format no engine serves.
    QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loading(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                   std::filesystem::path modelURL, base::CancellationToken token);

    CoreWhisperTranscriptionEngineFactory coreWhisperFactory;  // over the packages' CoreWhisper package
    WhisperCPPTranscriptionEngineFactory whisperCppFactory;
    EnginePackages packages;  // handed to the package engines' loaders
};

}  // namespace sonatra

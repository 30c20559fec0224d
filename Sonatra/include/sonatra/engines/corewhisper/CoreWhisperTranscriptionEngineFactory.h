#pragma once

#include <sonatra/engines/LocalTranscriptionEngineFactory.h>
#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <memory>

namespace sonatra {

// Loads CoreWhisper models from complete model folders. Holds nothing but the package.
class CoreWhisperTranscriptionEngineFactory final : public LocalTranscriptionEngineFactory {
public:
    // A null package: every complete model fails with LocalEnginePackageError::runtimeUnavailable.
    explicit CoreWhisperTranscriptionEngineFactory(std::shared_ptr<CoreWhisperPackage> package);

    QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                      std::filesystem::path modelURL,
                                                                      base::CancellationToken token = {}) override;

private:
    std::shared_ptr<CoreWhisperPackage> package_;
};

}  // namespace sonatra

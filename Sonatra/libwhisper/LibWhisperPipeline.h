#pragma once

#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <memory>
#include <mutex>

struct whisper_context;

namespace sonatra {

// One loaded whisper.cpp model. The model is freed when the pipeline unloads and the last
// transcription that uses it has ended; a transcription asked for after the unload fails.
class LibWhisperPipeline final : public CoreWhisperPackage::Pipeline {
public:
    LibWhisperPipeline(whisper_context* context, int threads);

    QCoro::Task<std::vector<CoreWhisperPackage::Result>> transcribe(std::vector<float> samples, CoreWhisperPackage::DecodingOptions options,
                                                                    CoreWhisperPackage::ProgressCallback progress,
                                                                    base::CancellationToken token) override;
    QCoro::Task<void> unloadModels() override;

private:
    const int threads_;
    std::mutex mutex_;
    std::shared_ptr<whisper_context> context_;
};

}  // namespace sonatra

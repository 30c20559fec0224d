#pragma once

#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <cstdint>
#include <memory>
#include <mutex>

struct whisper_context;

namespace sonatra {

// One loaded whisper.cpp model. The model is freed when the pipeline unloads and the last
// transcription that uses it has ended; a transcription asked for after the unload fails. The
// model's memory counts as the size of the file it was read from: whisper.cpp reads every tensor
// of it into memory. Each transcription chooses its threads as it starts (whisperThreadCount).
class LibWhisperPipeline final : public CoreWhisperPackage::Pipeline {
public:
    LibWhisperPipeline(whisper_context* context, std::uint64_t modelFileBytes);

    QCoro::Task<std::vector<CoreWhisperPackage::Result>> transcribe(std::vector<float> samples, CoreWhisperPackage::DecodingOptions options,
                                                                    CoreWhisperPackage::ProgressCallback progress,
                                                                    base::CancellationToken token) override;
    QCoro::Task<void> unloadModels() override;
    std::uint64_t memoryBytes() const override;

private:
    const std::uint64_t modelFileBytes_;
    mutable std::mutex mutex_;
    std::shared_ptr<whisper_context> context_;
};

}  // namespace sonatra

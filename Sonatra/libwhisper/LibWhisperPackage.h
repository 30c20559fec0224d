#pragma once

#include <sonatra/engines/packages/CoreWhisperPackage.h>

namespace sonatra {

// The Whisper engine package of this system, over the whisper.cpp library the program ships.
// A model downloads as its one ggml file (downloadWhisperModel); a pipeline holds one loaded
// model, and each transcription runs in this process as one item of the shared background pool
// with a decoder state of its own, so a preview and a full transcription may run at once. ggml
// runs the best of the CPU modules beside the library that the processor supports; the first
// pipeline loads them and logs which it chose.
class LibWhisperPackage final : public CoreWhisperPackage {
public:
    QCoro::Task<std::filesystem::path> downloadModel(ModelDownload request, FractionHandler progress, base::CancellationToken token) override;
    QCoro::Task<std::shared_ptr<Pipeline>> makePipeline(PipelineConfiguration configuration) override;
    // whisper.cpp decodes at most half its text context (448 tokens in every published model) per window.
    int maximumTokenContext() const override { return 224; }
    // What a transcription that started now would decode on: whisperThreadCount.
    int threadCount() const override;
};

}  // namespace sonatra

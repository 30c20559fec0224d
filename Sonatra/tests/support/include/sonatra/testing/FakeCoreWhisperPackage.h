#pragma once

#include <sonatra/engines/packages/CoreWhisperPackage.h>
#include <sonatra/testing/FakePackageCalls.h>

#include <base/JsonCoding.h>

#include <platform/testing/ThreadGate.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sonatra::testing {

// Writes a Whisper model folder: a model file with its record (the file shorter than recorded
// unless `whole`) and "script.json", whose keys are all optional:
//   "pipelineError": text       making the pipeline throws FakePackageError with it
//   "progress": [texts]         reported in order, each answered by the engine's callback
//   "pauseAfterProgress": n     after the n-th report the transcription waits for resume()
//   "results": [texts]          what a transcription returns
//   "transcribeError": text     thrown after the progress reports
void writeCoreWhisperModelFolder(const std::filesystem::path& folder, const base::Json& script = base::Json::object(), bool whole = true);

// The Whisper engine package over scripted folders. Transcriptions run on a pool thread and
// report progress from there. Downloads are not scripted here: they fail.
class FakeCoreWhisperPackage : public CoreWhisperPackage {
public:
    QCoro::Task<std::filesystem::path> downloadModel(ModelDownload request, FractionHandler progress, base::CancellationToken token) override;
    QCoro::Task<std::shared_ptr<Pipeline>> makePipeline(PipelineConfiguration configuration) override;
    int maximumTokenContext() const override { return 224; }
    int threadCount() const override { return 1; }

    // Lets a transcription that paused after a progress report go on.
    void resume() { state->resume.pass(); }

    struct State {
        std::mutex mutex;
        std::vector<PipelineConfiguration> configurations;
        std::vector<DecodingOptions> decodingOptions;
        std::vector<bool> progressAnswers;  // what the engine answered, in order
        int transcriptionsEnded = 0;     // on the pool thread
        int transcriptionsReturned = 0;  // handed back to the engine, on its thread
        platform::testing::ThreadGate resume;  // a test holds its Opening
    };
    const std::shared_ptr<State> state = std::make_shared<State>();
    const std::shared_ptr<FakePackageCalls> calls = std::make_shared<FakePackageCalls>();
};

}  // namespace sonatra::testing

#pragma once

#include <sonatra/engines/whisper/SonatraProcessRunning.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sonatra::testing {

struct RecordedProcessRun {
    std::filesystem::path executableURL;
    std::vector<std::string> arguments;
};

// A process runner that records each run and answers through `respond`, which may write the
// files the program would have written. Without `respond` every run exits 0 silently. The
// program ends at once, so only a token cancelled before the run is seen.
class ScriptedProcessRunner final : public SonatraProcessRunning {
public:
    QCoro::Task<SonatraProcessResult> run(std::filesystem::path executableURL, std::vector<std::string> arguments,
                                          base::CancellationToken token) override;

    std::function<SonatraProcessResult(const RecordedProcessRun&)> respond;
    std::vector<RecordedProcessRun> runs;
};

}  // namespace sonatra::testing

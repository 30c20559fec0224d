/*
 * Records each process run instead of starting one, and answers with respond or, if none is set, a
 * default result.
 */
#include <sonatra/testing/ScriptedProcessRunner.h>

namespace sonatra::testing {

QCoro::Task<SonatraProcessResult> ScriptedProcessRunner::run(std::filesystem::path executableURL, std::vector<std::string> arguments,
                                                             base::CancellationToken token) {
    token.checkCancellation();
    runs.push_back({std::move(executableURL), std::move(arguments)});
    co_return respond ? respond(runs.back()) : SonatraProcessResult{};
}

}  // namespace sonatra::testing

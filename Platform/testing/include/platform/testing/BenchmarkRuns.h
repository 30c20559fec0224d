#pragma once

namespace platform::testing {

// The runs a benchmark of a fixed count makes: `figure`, the count its figure is the mean of, or
// one where MIRELUNE_BENCH_BRIEF is set, as scripts/test sets it to check that each still runs.
int benchmarkRuns(int figure);

}  // namespace platform::testing

#include <platform/testing/BenchmarkRuns.h>

#include <cstdlib>

namespace platform::testing {

int benchmarkRuns(int figure) { return std::getenv("MIRELUNE_BENCH_BRIEF") ? 1 : figure; }

}  // namespace platform::testing

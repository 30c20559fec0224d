// The benchmarks' main. Their standard output carries the report alone, which with
// --benchmark_format=json is one JSON document: what the measured code writes there (the
// program's log lines, a peer that inherits the descriptor) goes to a log of the benchmark's own
// (platform/testing/PeerLog.h) instead.

#include <platform/testing/PeerLog.h>

#include <benchmark/benchmark.h>

#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <iostream>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// std::cout writes into `buffer` for the scope; given back before the buffer goes.
class CoutInto {
public:
    explicit CoutInto(std::streambuf& buffer) : standard_(std::cout.rdbuf(&buffer)) {}
    ~CoutInto() {
        std::cout.flush();
        std::cout.rdbuf(standard_);
    }
    CoutInto(const CoutInto&) = delete;
    CoutInto& operator=(const CoutInto&) = delete;

private:
    std::streambuf* standard_;
};

}  // namespace

int main(int argc, char** argv) {
    const int report = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int log = ::open(platform::testing::peerLogFile("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (report < 0 || log < 0) {
        std::perror("the benchmark's report and log");
        return 1;
    }
    std::fflush(stdout);
    ::dup2(log, STDOUT_FILENO);
    ::close(log);
    __gnu_cxx::stdio_filebuf<char> reportBuffer(report, std::ios::out);
    const CoutInto reporting(reportBuffer);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include <pellucor/PacketLoggerLineParser.h>
#include <pellucor/PacketLoggerPayloadTests.h>
#include <pellucor/SiriRemoteReportParser.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A mix of what the tool prints while the remote is used: presses, releases, voice, other traffic.
const std::vector<std::string> lines = {
    "Dec 17 03:43:26.100  RECV  AA:BB:CC:DD:EE:FF           40 20 09 00 05 00 04 00 1B 23 00 00 02",
    "Dec 17 03:43:26.180  RECV  AA:BB:CC:DD:EE:FF           40 20 09 00 05 00 04 00 1B 23 00 00 00",
    "Dec 17 03:43:26.200  SEND  AA:BB:CC:DD:EE:FF           40 00 07 00 03 00 04 00 52 23 00",
    "Dec 17 03:43:26.300  RECV  AA:BB:CC:DD:EE:FF           40 20 0A 00 06 00 04 00 1B 15 00 FB 00 01",
    "Dec 17 03:43:27.500  RECV  AA:BB:CC:DD:EE:FF           40 20 09 00 05 00 04 00 1B 23 00 00 10",
    "Dec 17 03:43:27.520  RECV  AA:BB:CC:DD:EE:FF           40 20 11 00 0D 00 04 00 1B 36 00 00 00 00 00 05 B8 11 22 33 44",
    "Dec 17 03:43:27.540  RECV  AA:BB:CC:DD:EE:FF           40 10 05 00 04 05 06 07 08",
    "Dec 17 03:43:27.600  RECV  AA:BB:CC:DD:EE:FF           40 20 09 00 05 00 04 00 1B 23 00 10 00",
};

void PacketLoggerLinesThroughParsingAcceptanceAndReports(benchmark::State& state) {
    const pellucor::PacketLoggerLineParser lineParser{std::string("AA:BB:CC:DD:EE:FF")};
    pellucor::SiriRemoteReportParser reportParser;
    std::size_t events = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            auto packet = lineParser.parseLine(line);
            if (!packet || !pellucor::PacketLoggerPayloadTests::isAccepted(packet->payload, reportParser.isCollectingVoice())) continue;
            events += reportParser.ingestPayload(packet->payload).size();
        }
    }
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(PacketLoggerLinesThroughParsingAcceptanceAndReports);

}  // namespace

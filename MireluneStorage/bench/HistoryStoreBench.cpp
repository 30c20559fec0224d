/*
 * Times the voice operation history store: opening it, reading pages, counting, and an append that
 * prunes. Setup writes entries as a JSON history file and then constructs a store, under a
 * temporary home and a manual scheduler set to a fixed time. The filled histories are built on
 * first use and shared by later benchmarks, while the pruning benchmark rebuilds its files in each
 * round. The shared scheduler is one pointer for the whole process, so whoever hands out a history
 * installs that history's scheduler again.
 */
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/testing/BenchmarkRuns.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>

namespace {

using namespace mirelunestorage;
using keelbase::VoiceOperationHistoryEntry;

// Fixed, so that entry ages are the same in every run.
constexpr base::Date now = base::Date::fromUnixSeconds(1718452800);

// The serial makes the transcript and the recording name distinct, but the id is random, so two
// calls with one serial give different entries. The recording is only named; no audio file is
// created.
VoiceOperationHistoryEntry makeEntry(std::uint32_t serial, base::Date createdAt) {
    VoiceOperationHistoryEntry entry;
    entry.id = base::UUID::random();
    entry.createdAt = createdAt;
    entry.originalTranscript = "please summarise the meeting notes from this morning " + std::to_string(serial);
    entry.cleanedTranscript = entry.originalTranscript;
    entry.finalText = "Please summarise the meeting notes from this morning.";
    entry.asrModelID = "openai-whisper-base";
    entry.asrDurationMilliseconds = 420;
    entry.audioRecordingFilename = "recording-" + std::to_string(serial) + ".wav";
    return entry;
}

// The dashboard's store after months of use: 20,000 entries, one a minute.
struct FilledStore {
    platform::testing::ScopedHome home;
    platform::testing::ManualScheduler scheduler{now};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    // Declared last, so it is destroyed before the defaults, the scheduler and the home it was
    // built with.
    std::unique_ptr<VoiceOperationHistoryStore> store;

    FilledStore() {
        platform::Scheduler::setShared(&scheduler);
        base::Json entries = base::Json::array();
        // Serial 0 is the newest entry and serial 19999 lies 1,199,940 seconds back, almost 14
        // days. The factor is a double because an integer -60 times an unsigned serial would wrap
        // around.
        for (std::uint32_t serial = 0; serial < 20000; ++serial)
            entries.push_back(base::encode(makeEntry(serial, now.addingSeconds(-60.0 * serial))));
        StoragePaths::ensureDirectoryExists(StoragePaths::voiceOperationHistoryURL().parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the store below is opened.
        std::ofstream(StoragePaths::voiceOperationHistoryURL()) << base::writeJson(entries);
        store = std::make_unique<VoiceOperationHistoryStore>(StoragePaths::voiceOperationHistoryStoreURL(), *defaults,
                                                             base::Calendar::withTimeZone("UTC"));
    }
};

// The first call builds the store, so benchmarks call this ahead of their timed loop.
FilledStore& filledStore() {
    static FilledStore filled;
    platform::Scheduler::setShared(&filled.scheduler);
    return filled;
}

void BM_LoadEntriesPage(benchmark::State& state) {
    auto& store = *filledStore().store;
    for (auto _ : state) benchmark::DoNotOptimize(store.loadEntries(100, state.range(0)));
}
// The arguments are offsets: 0 asks for the first 100 entries and 19900 for the last 100, as 19900
// + 100 = 20,000.
BENCHMARK(BM_LoadEntriesPage)->Arg(0)->Arg(19900)->Unit(benchmark::kMillisecond);

void BM_TotalCount(benchmark::State& state) {
    auto& store = *filledStore().store;
    for (auto _ : state) benchmark::DoNotOptimize(store.totalCount());
}
BENCHMARK(BM_TotalCount)->Unit(benchmark::kMillisecond);

// A store file of `count` entries, one a minute, each naming a recording, made once per count.
struct HistoryOfSize {
    platform::testing::ScopedHome home;
    platform::testing::ManualScheduler scheduler{now};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();

    explicit HistoryOfSize(std::int64_t count) {
        platform::Scheduler::setShared(&scheduler);
        base::Json entries = base::Json::array();
        for (std::uint32_t serial = 0; serial < count; ++serial)
            entries.push_back(base::encode(makeEntry(serial, now.addingSeconds(-60.0 * serial))));
        StoragePaths::ensureDirectoryExists(StoragePaths::voiceOperationHistoryURL().parent_path());
        std::ofstream(StoragePaths::voiceOperationHistoryURL()) << base::writeJson(entries);
        // The store is dropped at once. The first opening over the freshly written file thus
        // happens during setup and not in a timed loop.
        open();
    }
    std::unique_ptr<VoiceOperationHistoryStore> open() {
        return std::make_unique<VoiceOperationHistoryStore>(StoragePaths::voiceOperationHistoryStoreURL(), *defaults,
                                                            base::Calendar::withTimeZone("UTC"));
    }
};

HistoryOfSize& historyOfSize(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<HistoryOfSize>> made;
    // A count asked for the first time gets a null pointer here, which marks its history as still
    // to be built. The reference points into the map, so the assignment below keeps the history
    // for later calls.
    auto& history = made[count];
    if (!history) history = std::make_unique<HistoryOfSize>(count);
    platform::Scheduler::setShared(&history->scheduler);
    return *history;
}

// The opening on the way to the tray; the store's work after the opening is left out.
void BM_OpenHistory(benchmark::State& state) {
    auto& history = historyOfSize(state.range(0));
    for (auto _ : state) {
        auto store = history.open();
        benchmark::DoNotOptimize(store.get());
        // Destroying the store is kept off the clock, so that the rounds measure construction
        // alone.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FirstHistoryPage(benchmark::State& state) {
    // One store serves all rounds, so its opening is not timed and later rounds repeat the same
    // page on it.
    auto store = historyOfSize(state.range(0)).open();
    for (auto _ : state) benchmark::DoNotOptimize(store->loadEntries(100, 0));
}
BENCHMARK(BM_FirstHistoryPage)->Arg(100000)->Unit(benchmark::kMillisecond);

// The last page of 100, asked after the one before it, as the history page asks while it
// scrolls to the end.
void BM_LastHistoryPage(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    auto store = historyOfSize(count).open();
    for (auto _ : state) {
        state.PauseTiming();
        // With 100,000 entries this untimed call reads from offset 99,800, and the timed one below
        // continues from 99,900.
        benchmark::DoNotOptimize(store->loadEntries(100, count - 200));
        state.ResumeTiming();
        auto page = store->loadEntries(100, count - 100);
        if (page.size() != 100) state.SkipWithError("the last page is not full");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_LastHistoryPage)->Arg(100000)->Unit(benchmark::kMillisecond);

// One append that finds a full batch of expired entries, each naming a recording.
void BM_AppendPruningFiveThousand(benchmark::State& state) {
    platform::testing::ScopedHome home;
    platform::testing::ManualScheduler scheduler{now};
    platform::Scheduler::setShared(&scheduler);
    auto defaults = platform::testing::inMemoryDefaults();
    base::Json expired = base::Json::array();
    for (std::uint32_t serial = 0; serial < 5000; ++serial)
        expired.push_back(base::encode(makeEntry(serial, now.addingSeconds(-3 * 86400.0 - serial))));
    const std::string legacy = base::writeJson(expired);

    for (auto _ : state) {
        state.PauseTiming();
        // The round before pruned its store, so each round starts again from an empty folder and
        // the same file.
        std::filesystem::remove_all(StoragePaths::applicationSupportRoot());
        StoragePaths::ensureDirectoryExists(StoragePaths::voiceOperationHistoryURL().parent_path());
        std::ofstream(StoragePaths::voiceOperationHistoryURL()) << legacy;
        // Retention is "never" while the store opens, so the old entries are still there
        // afterwards. It becomes "oneDay" just before the append, which then has all of them to
        // prune.
        StorageKeys.voiceOperationHistoryRetention.write("never", *defaults);
        VoiceOperationHistoryStore store(StoragePaths::voiceOperationHistoryStoreURL(), *defaults,
                                         base::Calendar::withTimeZone("UTC"));
        StorageKeys.voiceOperationHistoryRetention.write("oneDay", *defaults);
        auto entry = makeEntry(99999, now);
        state.ResumeTiming();

        store.append(entry);

        state.PauseTiming();
        // Only the entry just appended may remain.
        if (store.totalCount() != 1) state.SkipWithError("pruning left expired entries");
        state.ResumeTiming();
    }
    // The scheduler is a local variable, so the shared pointer must not outlive this function.
    platform::Scheduler::setShared(nullptr);
}
// A fixed number of rounds keeps the library from repeating the long untimed setup until it has
// gathered enough timed work.
BENCHMARK(BM_AppendPruningFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(platform::testing::benchmarkRuns(5));

}  // namespace

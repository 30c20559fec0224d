/*
 * Times JSON coding in two workloads: a list of records with hand-written coders, taken to text
 * and back, and one flat object with many keys, which is only parsed. The record loop goes through
 * to_json, writeJson, parseJson and from_json in turn. The flat object has one benchmark for
 * base::parseJson and one for plain nlohmann::json on the same generated text, so their figures
 * compare directly.
 */
#include <base/Date.h>
#include <base/JsonCoding.h>
#include <base/UUID.h>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Record {
    base::UUID id;
    base::Date createdAt;
    std::string title;
    std::string body;
    std::optional<std::string> model;
    std::int64_t sortOrder = 0;
    double duration = 0;
    bool isBuiltIn = false;
    std::vector<std::string> tags;
};

// Found by argument-dependent lookup when base::encode reaches a Record, which has no field list.
// The first encodeKey turns the null j into an object, and the call order sets the key order.
void to_json(base::Json& j, const Record& r) {
    base::encodeKey(j, "id", r.id);
    base::encodeKey(j, "createdAt", r.createdAt);
    base::encodeKey(j, "title", r.title);
    base::encodeKey(j, "body", r.body);
    base::encodeKey(j, "model", r.model);
    base::encodeKey(j, "sortOrder", r.sortOrder);
    base::encodeKey(j, "duration", r.duration);
    base::encodeKey(j, "isBuiltIn", r.isBuiltIn);
    base::encodeKey(j, "tags", r.tags);
}

void from_json(const base::Json& j, Record& r) {
    r.id = base::decodeKey<base::UUID>(j, "id");
    r.createdAt = base::decodeKey<base::Date>(j, "createdAt");
    r.title = base::decodeKey<std::string>(j, "title");
    r.body = base::decodeKey<std::string>(j, "body");
    // An empty model leaves no key behind; decodeKey<std::string> would throw keyNotFound for
    // every record with an even index.
    r.model = base::decodeOptionalKey<std::string>(j, "model");
    r.sortOrder = base::decodeKey<std::int64_t>(j, "sortOrder");
    r.duration = base::decodeKey<double>(j, "duration");
    r.isBuiltIn = base::decodeKey<bool>(j, "isBuiltIn");
    r.tags = base::decodeKey<std::vector<std::string>>(j, "tags");
}

std::vector<Record> makeRecords(std::size_t count) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < count; ++i) {
        // Odd indexes get a model, so present and absent optionals both occur. Index 3 gives
        // "Record 3", "model-3", a duration of 3.75 and isBuiltIn true.
        records.push_back({base::UUID::random(), base::Date{786'000'000.0 + static_cast<double>(i)}, "Record " + std::to_string(i),
                           std::string(200, 'x'), i % 2 ? std::optional<std::string>("model-" + std::to_string(i)) : std::nullopt,
                           static_cast<std::int64_t>(i), 1.25 * static_cast<double>(i), i % 3 == 0, {"voice", "rewrite", "en"}});
    }
    return records;
}

// A history-sized document: encode to text and decode back, as a store save and load do.
void BM_EncodeDecodeRecords(benchmark::State& state) {
    const auto records = makeRecords(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = base::writeJson(base::encode(records));
        auto decoded = base::decode<std::vector<Record>>(base::parseJson(text));
        benchmark::DoNotOptimize(decoded);
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeDecodeRecords)->Arg(100)->Arg(1000);

// One flat object of `count` keys, as a large defaults file or snapshot is.
std::string wideObjectText(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        // The product is taken first, then the remainder, which scatters the keys: for a count of
        // 10'000 they start 0, 7919, 5838. They stay distinct as long as count is not a multiple
        // of the prime 7919, as with both sizes used here.
        text += "\"setting." + std::to_string(i * 7919 % count) + "\":\"value " + std::to_string(i) + "\"";
    }
    return text + "}";
}

// Reading keeps declaration order; it may cost at most a small factor over the sorted reader on
// the same text (BM_ParseWideObject_nlohmann below).
void BM_ParseWideObject(benchmark::State& state) {
    const std::string text = wideObjectText(static_cast<std::size_t>(state.range(0)));
    // The text is built outside the timed loop, but each result is a temporary, so freeing the
    // document is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ParseWideObject_nlohmann(benchmark::State& state) {
    const std::string text = wideObjectText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject_nlohmann)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

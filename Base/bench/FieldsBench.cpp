/*
 * Measures how fast a record coded from a field list turns into a JSON value and back. makeWide
 * builds one sample, and the benchmark loop passes it through base::encode and base::decode, which
 * walk the list in Fields<Wide> because the record has no coders of its own. No JSON text is
 * written or parsed, so the time covers only the conversion between members and the document tree.
 */
#include <base/Date.h>
#include <base/JsonCoding.h>
#include <base/UUID.h>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A settings-sized record: 25 fields of the kinds records hold.
struct Wide {
    base::UUID id;
    base::Date createdAt;
    base::Date updatedAt;
    std::string title;
    std::string body;
    std::string language;
    std::string provider;
    std::string model;
    std::optional<std::string> prompt;
    std::optional<std::string> errorMessage;
    std::optional<std::string> audioFileName;
    std::int64_t sortOrder = 0;
    std::int64_t wordCount = 0;
    std::int64_t characterCount = 0;
    std::optional<std::int64_t> asrDurationMilliseconds;
    std::optional<std::int64_t> llmDurationMilliseconds;
    double duration = 0;
    double temperature = 0;
    std::optional<double> confidence;
    bool isBuiltIn = false;
    bool isFavorite = false;
    bool isEnabled = false;
    std::vector<std::string> tags;
    std::vector<std::string> languages;
    std::optional<std::vector<std::string>> hints;
};

}  // namespace

// Must be visible before the benchmark first uses encode<Wide>, since HasFields decides there
// which branch is compiled. It specialises a template of base, so the unnamed namespace is closed
// around it.
template <>
struct base::Fields<Wide> {
    static constexpr std::tuple list{
        Field{"id", &Wide::id}, Field{"createdAt", &Wide::createdAt}, Field{"updatedAt", &Wide::updatedAt},
        Field{"title", &Wide::title}, Field{"body", &Wide::body}, Field{"language", &Wide::language},
        Field{"provider", &Wide::provider}, Field{"model", &Wide::model}, Field{"prompt", &Wide::prompt},
        Field{"errorMessage", &Wide::errorMessage}, Field{"audioFileName", &Wide::audioFileName},
        Field{"sortOrder", &Wide::sortOrder}, Field{"wordCount", &Wide::wordCount},
        Field{"characterCount", &Wide::characterCount}, Field{"asrDurationMilliseconds", &Wide::asrDurationMilliseconds},
        Field{"llmDurationMilliseconds", &Wide::llmDurationMilliseconds}, Field{"duration", &Wide::duration},
        Field{"temperature", &Wide::temperature}, Field{"confidence", &Wide::confidence},
        Field{"isBuiltIn", &Wide::isBuiltIn}, Field{"isFavorite", &Wide::isFavorite}, Field{"isEnabled", &Wide::isEnabled},
        Field{"tags", &Wide::tags}, Field{"languages", &Wide::languages}, Field{"hints", &Wide::hints}};
};

namespace {

Wide makeWide() {
    // The initialisers are positional and must follow the member order of Wide. errorMessage and
    // llmDurationMilliseconds are the two empty optionals; their keys are left out, so 25 fields
    // encode to 23 keys.
    return {base::UUID::random(), base::Date{786'000'000.0}, base::Date{786'000'100.0}, "A title", std::string(200, 'x'),
            "en", "openai", "gpt", std::string("Rewrite politely"), std::nullopt, std::string("a.m4a"),
            7, 42, 230, 1200, std::nullopt, 12.5, 0.7, 0.93, false, true, true, {"voice", "rewrite"}, {"en", "de"},
            std::vector<std::string>{"Mirelune"}};
}

void BM_FieldListEncodeDecode(benchmark::State& state) {
    const Wide wide = makeWide();
    for (auto _ : state) {
        const base::Json json = base::encode(wide);
        auto decoded = base::decode<Wide>(json);
        // Keeps the decoded record observable, so the optimiser cannot drop the work that produced
        // it.
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FieldListEncodeDecode);

}  // namespace

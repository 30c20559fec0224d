#include <sonatrasettings/providers/TranscriptionProviderLogoKey.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <benchmark/benchmark.h>

namespace {

// The key is worked out at every draw of every row: one catalogue row, with a repository id and
// a reference page and no brand word, so every word of the table is tested. Should stay below 20 µs.
void BM_LogoKeyOfOneCatalogueRow(benchmark::State& state) {
    keelbase::LocalTranscriptionModelDescriptor model;
    model.id = "acme-large-v3";
    model.mlxRepositoryID = "acme-community/large-v3-speech-8bit";
    model.referenceURL = base::URL::parse("https://models.example.com/acme/large-v3");
    keelbase::TranscriptionProviderDescriptor row;
    row.id = "acme-large-v3";
    row.name = "Acme Large v3 (Beschleunigt)";
    row.description = "Multilingual recognition with punctuation, on this computer. Über 90 Sprachen.";
    row.backend = keelbase::TranscriptionProviderBackend::local(model);
    for (auto _ : state) benchmark::DoNotOptimize(sonatrasettings::logoKey(row));
}
BENCHMARK(BM_LogoKeyOfOneCatalogueRow);

}  // namespace

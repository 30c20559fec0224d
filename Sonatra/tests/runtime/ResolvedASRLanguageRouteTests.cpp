#include <sonatra/runtime/ResolvedASRLanguageRoute.h>
#include <sonatra/runtime/TranscriptionPartialResult.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::ASRTranscriptionTransport;
using Strategy = ASRLanguageRoutingStrategy;

TEST(ResolvedASRLanguageRouteTest, DiagnosticSummaryListsWhatIsSet) {
    struct Case {
        ResolvedASRLanguageRoute route;
        std::string summary;
    };
    const Case cases[] = {
        {{.providerID = "p", .strategy = Strategy::automatic},
         "provider=p | model=default | transport=batch | strategy=automatic | selected=auto"},
        {{.providerID = "p", .strategy = Strategy::candidateHints, .selectedLanguageCodes = {"en", "de"},
          .providerLanguageHints = {"en", "de"}},
         "provider=p | model=default | transport=batch | strategy=candidateHints | selected=en,de | language_hints=en,de"},
        {{"deepgram", "nova-3", ASRTranscriptionTransport::realtime, Strategy::unavailableFallback, {"fr"}, "fr", {}, {"fr", "de"}, "fr",
          {"one", "two"}},
         "provider=deepgram | model=nova-3 | transport=realtime | strategy=unavailableFallback | selected=fr | language=fr | "
         "expected_languages=fr,de | cleanup_language=fr | notes=one; two"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.route.diagnosticSummary(), c.summary);
    EXPECT_EQ(ResolvedASRLanguageRoute::unspecified().diagnosticSummary(),
              "provider=unspecified | model=default | transport=batch | strategy=noLanguageInput | selected=auto");
    EXPECT_EQ(base::fromRawValue<Strategy>("Automatic"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<Strategy>("unavailableFallback"), Strategy::unavailableFallback);
}

TEST(ResolvedASRLanguageRouteTest, ApplyingFillsTheLanguageAndAddsTheSummaryOnce) {
    const ResolvedASRLanguageRoute route{.providerID = "p", .strategy = Strategy::explicitSingle, .effectivePostProcessingLanguage = "de"};
    const std::string summary = route.diagnosticSummary();
    struct Case {
        TranscriptionResult result;
        std::optional<std::string> effectiveLanguage;
        std::optional<std::string> diagnostics;
    };
    const Case cases[] = {
        {{"t"}, "de", summary},
        {{.text = "t", .language = "fr"}, "fr", summary},
        {{.text = "t", .language = "fr", .effectiveLanguage = "it"}, "it", summary},
        {{.text = "t", .providerDiagnostics = ""}, "de", summary},
        {{.text = "t", .providerDiagnostics = "model v2"}, "de", "model v2\n" + summary},
        {{.text = "t", .providerDiagnostics = "x " + summary + " y"}, "de", "x " + summary + " y"},
    };
    for (const auto& c : cases) {
        const auto once = c.result.applying(route);
        EXPECT_EQ(once.effectiveLanguage, c.effectiveLanguage);
        EXPECT_EQ(once.providerDiagnostics, c.diagnostics);
        EXPECT_EQ(once.text, c.result.text);
        EXPECT_EQ(once.language, c.result.language);
        EXPECT_EQ(once.applying(route), once);
    }
    EXPECT_EQ(TranscriptionResult{"t"}.applying(ResolvedASRLanguageRoute::unspecified()).effectiveLanguage, std::nullopt);
}

TEST(TranscriptionResultTest, CodingLeavesAbsentFieldsOut) {
    EXPECT_EQ(base::writeJson(base::encode(TranscriptionResult{"hi"})), R"({"text":"hi"})");
    EXPECT_THROW(base::decode<TranscriptionResult>(base::parseJson(R"({"language":"en"})")), base::DecodingError);
    const TranscriptionResult full{"hi", 0.5, "en", "en-US", "d"};
    EXPECT_EQ(base::decode<TranscriptionResult>(base::encode(full)), full);
    const auto partial = base::decode<TranscriptionPartialResult>(base::parseJson(R"({"text":"a","isFinal":true})"));
    EXPECT_EQ(partial, (TranscriptionPartialResult{"a", true, std::nullopt}));
    EXPECT_EQ(base::writeJson(base::encode(TranscriptionPartialResult{"a", false, true})), R"({"text":"a","isFinal":false,"isReplace":true})");
}

}  // namespace
}  // namespace sonatra

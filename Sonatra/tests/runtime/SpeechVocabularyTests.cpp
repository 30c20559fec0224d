/*
 * Pins the JSON form of the transcription values and the exact wording of the engine and runtime
 * errors. Both error tests pair errors with their expected messages in a table, then close with an
 * inequality showing that errors are told apart by more than their kind or their text alone.
 */
#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/TranscriptionPartialResult.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <gtest/gtest.h>

using namespace sonatra;
using keelbase::CUADriverReadiness;
using keelbase::LocalTranscriptionArtifactFormat;

TEST(SpeechValueCodingTest, OptionalsAreLeftOutAndTextIsRequired) {
    // The input has no key for the third member, which must decode to an empty optional instead of
    // failing.
    auto partial = base::decode<TranscriptionPartialResult>(base::parseJson(R"({"text":"hi","isFinal":true})"));
    EXPECT_EQ(partial, (TranscriptionPartialResult{"hi", true, std::nullopt}));

    // Members without a value leave no key behind, not even a null one, so the output holds the
    // text alone.
    EXPECT_EQ(base::writeJson(base::encode(TranscriptionResult{"only text"})), R"({"text":"only text"})");
    // Text is the one member this input lacks, and a confidence on its own does not make up for
    // it.
    EXPECT_THROW(base::decode<TranscriptionResult>(base::parseJson(R"({"confidence":0.5})")), base::DecodingError);
}

// An unsupported artifact has two wordings: a known format is named in the message, while the
// unknown format falls back to the sentence used for an unknown model.
TEST(LocalTranscriptionEngineErrorTest, Texts) {
    struct Case {
        LocalTranscriptionEngineError error;
        std::string text;
    } cases[] = {
        {LocalTranscriptionEngineError::unknownModel("m"), "Local model 'm' is not supported in this version of the app."},
        {LocalTranscriptionEngineError::modelNotInstalled("m"),
         "Local model 'm' is not downloaded. Please open Settings -> Voice AI to download it."},
        {LocalTranscriptionEngineError::unsupportedLanguage("m", "fr"), "Language 'fr' is not supported by local model 'm'."},
        {LocalTranscriptionEngineError::unsupportedArtifact("m", LocalTranscriptionArtifactFormat::systemSpeech),
         "Local model 'm' uses unsupported artifact format 'systemSpeech'."},
        {LocalTranscriptionEngineError::unsupportedArtifact("m", LocalTranscriptionArtifactFormat::unknown),
         "Local model 'm' is not supported in this version of the app."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
    // These two read the same for model "m", so equality has to look past the message.
    EXPECT_NE(LocalTranscriptionEngineError::unknownModel("m"),
              LocalTranscriptionEngineError::unsupportedArtifact("m", LocalTranscriptionArtifactFormat::unknown));
}

// Two rows carry a payload into the text: the readiness appears by its case name in parentheses,
// and the privacy message is passed through unchanged.
TEST(SonatraErrorTest, Texts) {
    struct Case {
        SonatraError error;
        std::string text;
    } cases[] = {
        {SonatraError::cuaDriverNotReady(CUADriverReadiness::installedNotOnPath), "CUA Driver is not ready (installedNotOnPath)."},
        {SonatraError::privacyRestricted("Not here."), "Not here."},
        {SonatraError::busy(), "Voice capture or transcription is currently busy."},
        {SonatraError::invalidTransition(), "Invalid state transition in Voice AI workflow."},
        {SonatraError::requestMismatch(), "Voice capture request mismatch."},
        {SonatraError::emptyAudio(),
         "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected."},
        {SonatraError::missingTranscriptionProvider(), "No transcription provider is selected or configured."},
        {SonatraError::missingAutomationModel(), "No AI model selected for automation."},
        {SonatraError::confirmationRequired(), "Automation requires confirmation."},
        {SonatraError::unsupportedStreaming(), "Streaming is not supported by the selected provider."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
    // Same kind, different readiness: the payload takes part in the comparison.
    EXPECT_NE(SonatraError::cuaDriverNotReady(CUADriverReadiness::ready), SonatraError::cuaDriverNotReady(CUADriverReadiness::error));
}

/*
 * Checks the plan that sonatraPostProcessingPlan derives from a capture's purpose and the
 * settings. A single table pairs each purpose with one of three variants of the settings and
 * compares the whole plan, so a change to one field of it shows up here.
 */
#include <mirelunefeature/dashboard/processing/SonatraPostProcessingPlan.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

using keelbase::TranscriptionPromptMode;
using keelbase::VoiceCapturePurpose;

keelbase::TranscriptionPrompt prompt(std::string id, TranscriptionPromptMode mode, std::optional<std::string> model = std::nullopt) {
    keelbase::TranscriptionPrompt made;
    made.id = std::move(id);
    made.mode = mode;
    made.modelOverrideID = std::move(model);
    return made;
}

TEST(SonatraPostProcessingPlanTest, EachPurposeGetsItsPlan) {
    keelbase::SonatraSettings withModel;
    withModel.defaultPromptModel = keelbase::AIModelReference{"gpt", "GPT", "openai"};
    // The id "twice" occurs first as an automation prompt and then as a rewrite prompt. A lookup
    // that stopped at the first match would refuse it, yet the plan expected below accepts it.
    withModel.prompts = {prompt("polish", TranscriptionPromptMode::transcription), prompt("auto", TranscriptionPromptMode::automation),
                         prompt("twice", TranscriptionPromptMode::automation), prompt("twice", TranscriptionPromptMode::rewrite)};
    withModel.defaultPromptID = "polish";
    keelbase::SonatraSettings withoutModel = withModel;
    // Without a default model a prompt is usable just when it names its own: "polish" is refused
    // here, while "own" with "local-model" is not.
    withoutModel.defaultPromptModel.reset();
    withoutModel.prompts.push_back(prompt("own", TranscriptionPromptMode::rewrite, "local-model"));
    keelbase::SonatraSettings emptyDefault = withModel;
    emptyDefault.defaultPromptID = "";

    const std::string done = "Transcription completed";
    struct Case {
        const char* name;
        VoiceCapturePurpose purpose;
        const keelbase::SonatraSettings& settings;
        SonatraPostProcessingPlan plan;
    };
    // In the expected plans the first flag is false just where the id leads to a prompt that can
    // be run, the second is true for transcription and prompt requests, and the third is true for
    // speech tests alone. An unknown id is kept as given: "gone" comes back as "gone" with the
    // first flag true, and not as a missing id.
    const Case cases[] = {
        {"speech test with an eligible default", VoiceCapturePurpose::transcriptionTest(), withModel,
         {"polish", false, false, true, "Transcription test completed"}},
        {"speech test with an empty default", VoiceCapturePurpose::transcriptionTest(), emptyDefault,
         {"", true, false, true, "Transcription test completed"}},
        {"transcription is never rewritten", VoiceCapturePurpose::transcription(), withModel, {std::nullopt, true, true, false, done}},
        {"prompt request without a prompt", VoiceCapturePurpose::promptPostProcessing(), withModel, {std::nullopt, true, true, false, done}},
        {"prompt request with an empty id", VoiceCapturePurpose::promptPostProcessing(""), withModel, {std::nullopt, true, true, false, done}},
        {"an eligible prompt", VoiceCapturePurpose::promptPostProcessing("polish"), withModel, {"polish", false, true, false, done}},
        {"an unknown prompt keeps its id", VoiceCapturePurpose::promptPostProcessing("gone"), withModel, {"gone", true, true, false, done}},
        {"an id of spaces", VoiceCapturePurpose::promptPostProcessing("  "), withModel, {"  ", true, true, false, done}},
        {"an automation prompt", VoiceCapturePurpose::promptPostProcessing("auto"), withModel, {"auto", true, true, false, done}},
        {"the same id further down in another mode", VoiceCapturePurpose::promptPostProcessing("twice"), withModel,
         {"twice", false, true, false, done}},
        {"no model at all", VoiceCapturePurpose::promptPostProcessing("polish"), withoutModel, {"polish", true, true, false, done}},
        {"a prompt with its own model", VoiceCapturePurpose::promptPostProcessing("own"), withoutModel, {"own", false, true, false, done}},
        {"automation", VoiceCapturePurpose::aiAutomation(), withModel, {std::nullopt, true, false, false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sonatraPostProcessingPlan(c.purpose, c.settings), c.plan);
    }
}

}  // namespace
}  // namespace mirelunefeature

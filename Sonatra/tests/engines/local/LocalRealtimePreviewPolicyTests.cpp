/*
 * Checks the interval, the two middle values and the window that the preview policy gives for each
 * engine type. Every type is tried with a request of 0.75 s, with exactly 20 ms and with just
 * above 20 ms, which covers both sides of the limit where the preset starts to apply.
 */
#include <sonatra/engines/local/LocalRealtimePreviewPolicy.h>

#include <base/RawValues.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using platform::Duration;
using Type = keelbase::LocalTranscriptionEngineType;

TEST(LocalRealtimePreviewPolicyTest, RaisesTheRequestedIntervalToEachEngineTypesPreset) {
    struct Row {
        Type type;
        double interval;
        double window;
    };
    // The interval is the least the preset allows: asked for 0.75 s, whisperCpp gives max(0.75,
    // 1.2) = 1.2 s, while coreWhisper stays at 0.75 s.
    const Row rows[] = {
        {Type::coreWhisper, 0.75, 18},      {Type::whisperCpp, 1.2, 18},
        {Type::senseVoice, 0.9, 16},        {Type::moonshine, 1.2, 18},
        {Type::placeholder, 1.2, 18},       {Type::parakeet, 0.9, 16},
        {Type::gigaAM, 1.2, 18},            {Type::canary, 1.2, 18},
        {Type::cohere, 1.2, 15},            {Type::qwen3ASR, 0.75, 18},
        {Type::voxtral, 1.5, 12},           {Type::glmASR, 1.2, 15},
        {Type::granite, 1.2, 15},           {Type::fireRed, 1.2, 15},
        {Type::appleSpeech, 0.75, 18},      {Type::cantorelQwen3, 0.9, 16},
        {Type::cantorelWhisper, 1.2, 18},   {Type::cantorelParakeet, 1.2, 18},
        {Type::cantorelParakeetStreaming, 0.75, 18}, {Type::cantorelNemotronStreaming, 0.75, 18},
        {Type::cantorelOmnilingualCoreML, 1.2, 18},  {Type::cantorelOmnilingualMLX, 1.2, 18},
    };
    // A new engine type makes this fail until it gets a row. Only the count is compared, so a type
    // listed twice could hide a missing one.
    ASSERT_EQ(std::size(rows), base::allCases<Type>().size());
    for (const auto& row : rows) {
        const std::string name(base::rawValue(row.type));
        EXPECT_EQ(LocalRealtimePreviewPolicy::policy(row.type, Duration(0.75)),
                  (LocalRealtimePreviewPolicy{Duration(std::max(0.75, row.interval)), 0.65, 0.45, row.window}))
            << name;
        // At 20 ms the two middle values drop to 0 as well, but the window is still the engine
        // type's own.
        EXPECT_EQ(LocalRealtimePreviewPolicy::policy(row.type, Duration(0.02)), (LocalRealtimePreviewPolicy{Duration(0.02), 0, 0, row.window}))
            << name << ": 20 ms is used unchanged";
        // One millisecond more brings back the full preset: 0.021 s is raised to the row's
        // interval, since no row has a smaller one.
        EXPECT_EQ(LocalRealtimePreviewPolicy::policy(row.type, Duration(0.021)),
                  (LocalRealtimePreviewPolicy{Duration(row.interval), 0.65, 0.45, row.window}))
            << name << ": above 20 ms the preset applies";
    }
}

}  // namespace
}  // namespace sonatra

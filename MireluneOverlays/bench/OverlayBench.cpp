// Live text is committed at most every 33 ms and the glow redraws at 60 Hz: one commit must stay
// far inside the first, one glow frame inside half of the second.
#include <mireluneoverlays/AnimatedTranscriptionTextModel.h>
#include <mireluneoverlays/Lumaglaze/ThinkingGlowRenderer.h>
#include <mireluneoverlays/Lumaglaze/ThinkingGlowShaderSource.h>
#include <mireluneoverlays/TranscriptionTokenFlowLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayPanel.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/ui/TextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace mireluneoverlays;

// The benchmarks run without a display: they bring their own X server, with software GL.
void ensureDisplay() {
    static platform::testing::PrivateXServer server("1280x800x24");
    static platform::testing::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
    static platform::testing::ScopedEnvironment software("LIBGL_ALWAYS_SOFTWARE", "1");
    platform::ui::testing::ensureWidgetApplication();
}

std::string transcript(int words, const char* last) {
    std::string text;
    for (int i = 1; i < words; ++i) text += "word" + std::to_string(i) + " ";
    return text + last;
}

// One commit of a 24-token transcript whose last word was revised: tokenize and reconcile, then
// lay the tokens out as measured by Qt.
void BM_CommitTwentyFourTokenTranscript(benchmark::State& state) {
    ensureDisplay();
    const platform::ui::QtTextMeasurer measurer;
    const auto font = VoiceCaptureOverlayLayout::measuringFont(15);
    const std::string texts[] = {transcript(24, "tea"), transcript(24, "coffee")};
    AnimatedTranscriptionTextModel model;
    int turn = 0;
    for (auto _ : state) {
        model.reconcileTokens(texts[turn++ % 2]);
        std::vector<platform::Size> sizes;
        for (const auto& token : model.renderState().tokens) sizes.push_back({measurer.width(token.text, font), measurer.lineHeight(font)});
        sizes.push_back({1.3, 15 * 0.95});
        const TranscriptionTokenFlowLayout flow{model.tokenSpacing(), 3, model.slack(std::nullopt), TextAlignment::center, 2};
        benchmark::DoNotOptimize(flow.sizeThatFits(420, sizes));
        benchmark::DoNotOptimize(flow.placeSubviews({{0, 0}, {424, 200}}, sizes));
    }
    state.counters["tokens"] = double(model.renderState().tokens.size());
}
BENCHMARK(BM_CommitTwentyFourTokenTranscript)->Unit(benchmark::kMicrosecond);

// The size of a capsule whose live transcript has grown to range(0) characters: only its last
// 1,200 are measured, so a dictation of any length costs what 1,200 characters cost.
void BM_CapsuleFittingContentSize(benchmark::State& state) {
    ensureDisplay();
    VoiceCaptureOverlayModel model;
    model.set_overlayStyle("top");
    model.set_stage(keelbase::VoiceCaptureStage::recording(base::UUID::random(), keelbase::VoiceCapturePurpose::transcription()));
    std::string text;
    for (int i = 0; int(text.size()) < state.range(0); ++i) text += "word" + std::to_string(i % 1000) + " ";
    text.resize(std::size_t(state.range(0)));
    model.set_partialText(text);
    const platform::ui::Screen screen{{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}};
    for (auto _ : state) benchmark::DoNotOptimize(VoiceCaptureOverlayPanel::fittingContentSize(&model, screen));
}
BENCHMARK(BM_CapsuleFittingContentSize)->Arg(1200)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One frame of the glow of a 420 × 76 point bubble at scale 2, under llvmpipe.
void BM_ThinkingGlowFrame(benchmark::State& state) {
    ensureDisplay();
    ThinkingGlowRenderer renderer(ThinkingGlowShaderSource::bundledPath());
    ThinkingGlowUniforms uniforms;
    uniforms.resolution[0] = 840;
    uniforms.resolution[1] = 152;
    uniforms.viewSize[0] = 420;
    uniforms.viewSize[1] = 76;
    uniforms.cornerRadius = 18;
    uniforms.particleCount = 36;
    renderer.render(uniforms, {840, 152});  // the first frame also makes the framebuffer
    for (auto _ : state) {
        uniforms.time += 1.0f / 60;
        benchmark::DoNotOptimize(renderer.render(uniforms, {840, 152}));
    }
}
BENCHMARK(BM_ThinkingGlowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

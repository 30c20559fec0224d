#include <sonatra/engines/cantorel/CantorelAudioBridge.h>
#include <sonatra/engines/cantorel/CantorelLanguage.h>
#include <sonatra/engines/cantorel/CantorelOmnilingualCoreMLEngine.h>
#include <sonatra/engines/cantorel/CantorelOmnilingualMLXEngine.h>
#include <sonatra/engines/cantorel/CantorelParakeetBatchEngine.h>
#include <sonatra/engines/cantorel/CantorelQwen3Engine.h>
#include <sonatra/engines/cantorel/CantorelWhisperEngine.h>

#include <base/Text.h>

#include "CantorelModelTranscription.h"
#include "engines/packages/BackgroundPool.h"

namespace sonatra {

namespace {

using Package = CantorelPackage;
constexpr int qwen3FeedRate = 16000;

TranscriptionResult result(std::string text, std::optional<double> confidence, std::optional<std::string> language, const char* diagnostics) {
    return {std::move(text), confidence, std::move(language), std::nullopt, diagnostics};
}

}  // namespace

CantorelQwen3Engine::CantorelQwen3Engine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<Package> package)
    : CantorelAdapter(descriptor, defaultRepository, std::move(package),
                      [](Package& p, std::string repository) { return p.loadQwen3(std::move(repository), {}); }) {}

QCoro::Task<TranscriptionResult> CantorelQwen3Engine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto samples = CantorelAudioBridge::pcmFramesToFloat32(request.audioFrames, qwen3FeedRate);
    auto language = CantorelLanguage::chineseScript(request.languageRoute.providerLanguage);
    auto transcribing = tracked(
        onBackgroundPool([model, samples = std::move(samples), language] { return model->transcribe(samples, qwen3FeedRate, language); }));
    auto text = co_await std::move(transcribing);
    co_return result(std::move(text), std::nullopt, std::move(language), "cantorel/qwen3-asr");
}

CantorelWhisperEngine::CantorelWhisperEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<Package> package)
    : CantorelAdapter(
          descriptor, defaultRepository, std::move(package),
          [](Package& p, std::string repository) { return p.loadWhisper(std::move(repository), {}); }, false) {}

QCoro::Task<TranscriptionResult> CantorelWhisperEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    const int rate = model->sampleRate();
    auto samples = CantorelAudioBridge::pcmFramesToFloat32(request.audioFrames, rate);
    auto transcribing = tracked(
        model->transcribe(std::move(samples), rate, CantorelLanguage::chineseScript(request.languageRoute.providerLanguage)));
    auto record = co_await std::move(transcribing);
    co_return result(std::move(record.text), record.confidence, std::move(record.language), "cantorel/whisper-large-v3-turbo");
}

CantorelParakeetBatchEngine::CantorelParakeetBatchEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                                                         std::shared_ptr<Package> package)
    : CantorelAdapter(descriptor, defaultRepository, std::move(package), [](Package& p, std::string repository) {
          return p.loadParakeetTDT(std::move(repository), {}, std::nullopt);
      }) {}

QCoro::Task<TranscriptionResult> CantorelParakeetBatchEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto language = CantorelLanguage::plain(request.languageRoute.providerLanguage);
    auto transcribing = tracked(transcriptionAtModelRate(std::move(model), request, std::move(language)));
    auto record = co_await std::move(transcribing);
    co_return result(std::move(record.text), record.confidence, std::move(record.language), "cantorel/parakeet-tdt-v3");
}

namespace {

QCoro::Task<std::string> omnilingualText(std::shared_ptr<Package::OmnilingualModel> model, const LocalTranscriptionRequest& request) {
    const int rate = model->sampleRate();
    auto samples = CantorelAudioBridge::pcmFramesToFloat32(request.audioFrames, rate);
    auto transcribing = onBackgroundPool([model, samples = std::move(samples), rate] { return model->transcribe(samples, rate); });
    co_return co_await std::move(transcribing);
}

}  // namespace

CantorelOmnilingualCoreMLEngine::CantorelOmnilingualCoreMLEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                                                                 std::shared_ptr<Package> package)
    : CantorelAdapter(descriptor, defaultRepository, std::move(package),
                      [](Package& p, std::string repository) { return p.loadOmnilingualCoreML(std::move(repository), {}); }) {}

QCoro::Task<TranscriptionResult> CantorelOmnilingualCoreMLEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto awaited9 = tracked(omnilingualText(std::move(model), request));
    auto text = co_await std::move(awaited9);
    co_return result(std::move(text), std::nullopt, std::nullopt, "cantorel/omnilingual-300m-coreml");
}

CantorelOmnilingualMLXEngine::CantorelOmnilingualMLXEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                                                           std::shared_ptr<Package> package)
    : CantorelAdapter(descriptor, defaultRepository, std::move(package), [](Package& p, std::string repository) {
          auto variant = parseVariant(repository);
          return p.loadOmnilingualMLX(std::move(repository), variant.size, variant.bits, {});
      }) {}

CantorelOmnilingualMLXEngine::Variant CantorelOmnilingualMLXEngine::parseVariant(const std::string& repository) {
    const std::string id = base::lowercased(repository);
    auto has = [&](const char* marker) { return id.find(marker) != std::string::npos; };
    const auto size = has("7b")   ? Package::OmnilingualSize::size7B
                      : has("3b") ? Package::OmnilingualSize::size3B
                      : has("1b") ? Package::OmnilingualSize::size1B
                                  : Package::OmnilingualSize::size300M;
    return {size, has("8bit") || has("8-bit") ? 8 : 4};
}

QCoro::Task<TranscriptionResult> CantorelOmnilingualMLXEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto awaited11 = tracked(omnilingualText(std::move(model), request));
    auto text = co_await std::move(awaited11);
    co_return result(std::move(text), std::nullopt, std::nullopt, "cantorel/omnilingual-mlx");
}

}  // namespace sonatra

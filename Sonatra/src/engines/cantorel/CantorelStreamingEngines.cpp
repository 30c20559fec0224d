#include <sonatra/engines/cantorel/CantorelAudioBridge.h>
#include <sonatra/engines/cantorel/CantorelLanguage.h>
#include <sonatra/engines/cantorel/CantorelNemotronEngine.h>
#include <sonatra/engines/cantorel/CantorelParakeetStreamingEngine.h>
#include <sonatra/engines/cantorel/CantorelPushRealtimeSession.h>

#include <base/Text.h>

#include "CantorelModelTranscription.h"
#include "engines/packages/BackgroundPool.h"

namespace sonatra {

using Package = CantorelPackage;

CantorelNemotronEngine::CantorelNemotronEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor, std::shared_ptr<Package> package)
    : CantorelAdapter(descriptor, defaultRepository, std::move(package),
                      [](Package& p, std::string repository) { return p.loadNemotron(std::move(repository), {}); }) {}

std::optional<Package::WordBoosting> CantorelNemotronEngine::wordBoosting(const TranscriptionProviderOptions& options) {
    auto found = options.find("word_boost_phrases");
    if (found == options.end()) return std::nullopt;
    const std::string* text = found->second.stringValue();
    if (!text) return std::nullopt;
    std::vector<std::string> phrases;
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t comma = std::min(text->find(',', start), text->size());
        if (auto phrase = base::trimmedBlanks(std::string_view(*text).substr(start, comma - start)); !phrase.empty())
            phrases.push_back(std::move(phrase));
        start = comma + 1;
    }
    if (phrases.empty()) return std::nullopt;
    return Package::WordBoosting{std::move(phrases), 0.75f, 1.0f, 2.0f};
}

QCoro::Task<TranscriptionResult> CantorelNemotronEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    const int rate = model->sampleRate();
    auto samples = CantorelAudioBridge::pcmFramesToFloat32(request.audioFrames, rate);
    auto language = CantorelLanguage::plain(request.languageRoute.providerLanguage);
    auto transcribing = tracked(onBackgroundPool([model, samples = std::move(samples), rate, language,
                                                   boosting = wordBoosting(request.providerOptions)] {
        return model->transcribe(samples, rate, language, true, boosting);
    }));
    auto text = co_await std::move(transcribing);
    co_return TranscriptionResult{std::move(text), std::nullopt, std::move(language), std::nullopt, "cantorel/nemotron-streaming"};
}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> CantorelNemotronEngine::startRealtimeSession(LocalTranscriptionRequest request,
                                                                                                        base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto opening = tracked(onBackgroundPool([model, language = CantorelLanguage::plain(request.languageRoute.providerLanguage),
                                                      boosting = wordBoosting(request.providerOptions)] {
        return model->makeSession(language, boosting);
    }));
    auto session = co_await std::move(opening);
    co_return std::make_shared<CantorelNemotronPushRealtimeSession>(std::move(model), std::move(session));
}

CantorelParakeetStreamingEngine::CantorelParakeetStreamingEngine(const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                                                                 std::shared_ptr<Package> package)
    : CantorelAdapter(descriptor, defaultRepository, std::move(package),
                      [](Package& p, std::string repository) { return p.loadParakeetEOU(std::move(repository), {}); }) {}

QCoro::Task<TranscriptionResult> CantorelParakeetStreamingEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto language = CantorelLanguage::plain(request.languageRoute.providerLanguage);
    auto transcribing = tracked(transcriptionAtModelRate(std::move(model), request, language));
    auto text = co_await std::move(transcribing);
    co_return TranscriptionResult{std::move(text), std::nullopt, std::move(language), std::nullopt, "cantorel/parakeet-streaming"};
}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> CantorelParakeetStreamingEngine::startRealtimeSession(LocalTranscriptionRequest,
                                                                                                                 base::CancellationToken) {
    auto loading = ensureLoaded();
    auto model = co_await std::move(loading);
    auto opening = tracked(onBackgroundPool([model] { return model->makeSession(); }));
    auto session = co_await std::move(opening);
    co_return std::make_shared<CantorelParakeetPushRealtimeSession>(std::move(model), std::move(session));
}

}  // namespace sonatra

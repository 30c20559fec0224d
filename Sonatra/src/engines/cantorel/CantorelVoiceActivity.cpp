#include <sonatra/engines/cantorel/CantorelSpeakerIsolator.h>
#include <sonatra/engines/cantorel/CantorelVoiceActivityDetector.h>

#include <sonatra/engines/cantorel/CantorelAudioBridge.h>
#include <sonatra/engines/packages/LocalEnginePackageError.h>

#include <platform/SerialQueue.h>

#include "runtime/OnQueue.h"

#include <algorithm>

namespace sonatra {

namespace {

using Package = CantorelPackage;
constexpr int analysisRate = 16000;

std::shared_ptr<Package> installed(const EnginePackages& packages) {
    if (!packages.cantorel) throw LocalEnginePackageError::runtimeUnavailable("Cantorel");
    return packages.cantorel;
}

bool any(const std::vector<Package::VADEvent>& events, Package::VADEvent kind) {
    return std::find(events.begin(), events.end(), kind) != events.end();
}

}  // namespace

struct CantorelSpeakerIsolator::State {
    std::shared_ptr<Package> package;
    std::shared_ptr<Package::VADModel> vad;
    std::shared_ptr<Package::VADProcessor> processor;
    std::shared_ptr<Package::SpeakerEmbeddingModel> embedder;
    std::optional<std::vector<float>> referenceEmbedding;
    float matchThreshold = 0;
    std::vector<float> currentSegmentSamples;
    bool insideSpeech = false;

    std::optional<Segment> process(const PCMFrame& frame) {
        auto samples = CantorelAudioBridge::floatSamples(frame, analysisRate);
        std::optional<Segment> ended;
        bool startedHere = false;
        for (auto event : processor->process(samples)) {
            if (event == Package::VADEvent::speechStart) {
                insideSpeech = true;
                currentSegmentSamples = samples;
                startedHere = true;
                continue;
            }
            insideSpeech = false;
            if (currentSegmentSamples.empty()) continue;
            ended = Segment{matches(embedder->embedding(currentSegmentSamples, analysisRate)), std::move(currentSegmentSamples)};
            currentSegmentSamples.clear();
        }
        if (insideSpeech) {
            if (currentSegmentSamples.empty())
                currentSegmentSamples = samples;
            else if (!startedHere)
                currentSegmentSamples.insert(currentSegmentSamples.end(), samples.begin(), samples.end());
        }
        return ended;
    }
    // The first voice becomes the reference.
    bool matches(std::vector<float> embedding) {
        if (!referenceEmbedding) {
            referenceEmbedding = std::move(embedding);
            return true;
        }
        return package->cosineSimilarity(embedding, *referenceEmbedding) >= matchThreshold;
    }
};

CantorelSpeakerIsolator::CantorelSpeakerIsolator(std::shared_ptr<State> state)
    : state_(std::move(state)), queue_(std::make_unique<platform::SerialQueue>("com.mirelune.sonatra.speaker-isolator")) {}

CantorelSpeakerIsolator::~CantorelSpeakerIsolator() = default;

QCoro::Task<std::shared_ptr<CantorelSpeakerIsolator>> CantorelSpeakerIsolator::make(float matchThreshold, EnginePackages packages) {
    auto state = std::make_shared<State>();
    state->package = installed(packages);
    auto loading = state->package->loadVAD({});
    state->vad = co_await std::move(loading);
    auto awaited2 = state->package->loadSpeakerEmbedding({});
    state->embedder = co_await std::move(awaited2);
    state->processor = state->package->makeVADProcessor(state->vad);
    state->matchThreshold = matchThreshold;
    co_return std::make_shared<CantorelSpeakerIsolator>(std::move(state));
}

QCoro::Task<std::optional<CantorelSpeakerIsolator::Segment>> CantorelSpeakerIsolator::process(PCMFrame frame) {
    auto work = onQueue(*queue_, [state = state_, frame = std::move(frame)] {
        auto segment = state->process(frame);
        return std::pair{std::move(segment), state->referenceEmbedding.has_value()};
    });
    auto [ended, enrolled] = co_await std::move(work);
    hasReference_ = enrolled;
    co_return std::move(ended);
}

QCoro::Task<void> CantorelSpeakerIsolator::reset() {
    auto work = onQueue(*queue_, [state = state_] {
        state->referenceEmbedding.reset();
        state->currentSegmentSamples.clear();
        state->insideSpeech = false;
        state->processor->reset();
    });
    co_await std::move(work);
    hasReference_ = false;
}

QCoro::Task<void> CantorelSpeakerIsolator::unload() {
    auto awaited5 = state_->vad->release();
    co_await std::move(awaited5);
    auto awaited6 = state_->embedder->release();
    co_await std::move(awaited6);
}

struct CantorelVoiceActivityDetector::State {
    std::shared_ptr<Package::VADModel> vad;
    std::shared_ptr<Package::VADProcessor> processor;
    bool insideSpeech = false;
};

CantorelVoiceActivityDetector::CantorelVoiceActivityDetector(std::shared_ptr<State> state)
    : state_(std::move(state)), queue_(std::make_unique<platform::SerialQueue>("com.mirelune.sonatra.voice-activity")) {}

CantorelVoiceActivityDetector::~CantorelVoiceActivityDetector() = default;

QCoro::Task<std::shared_ptr<CantorelVoiceActivityDetector>> CantorelVoiceActivityDetector::make(EnginePackages packages) {
    auto package = installed(packages);
    auto state = std::make_shared<State>();
    auto loading = package->loadVAD({});
    state->vad = co_await std::move(loading);
    state->processor = package->makeVADProcessor(state->vad);
    co_return std::make_shared<CantorelVoiceActivityDetector>(std::move(state));
}

QCoro::Task<VADFrameDecision> CantorelVoiceActivityDetector::detect(PCMFrame frame, bool tracked) {
    auto work = onQueue(*queue_, [state = state_, frame = std::move(frame), tracked] {
        auto events = state->processor->process(CantorelAudioBridge::floatSamples(frame, analysisRate));
        VADFrameDecision decision{false, any(events, Package::VADEvent::speechStart), any(events, Package::VADEvent::speechEnd)};
        if (tracked) {
            for (auto event : events) state->insideSpeech = event == Package::VADEvent::speechStart;
            decision.isSpeech = state->insideSpeech;
        } else {
            decision.isSpeech = !events.empty() && events.back() == Package::VADEvent::speechStart;
        }
        return decision;
    });
    co_return co_await std::move(work);
}

QCoro::Task<VADFrameDecision> CantorelVoiceActivityDetector::process(PCMFrame frame) { return detect(std::move(frame), false); }

QCoro::Task<VADFrameDecision> CantorelVoiceActivityDetector::processTracked(PCMFrame frame) { return detect(std::move(frame), true); }

QCoro::Task<void> CantorelVoiceActivityDetector::reset() {
    auto work = onQueue(*queue_, [state = state_] {
        state->processor->reset();
        state->insideSpeech = false;
    });
    co_await std::move(work);
}

QCoro::Task<void> CantorelVoiceActivityDetector::unload() {
    auto releasing = state_->vad->release();
    co_await std::move(releasing);
}

}  // namespace sonatra

#pragma once

#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/engines/cantorel/CantorelAudioBridge.h>

#include "engines/packages/BackgroundPool.h"

#include <memory>
#include <optional>
#include <string>

namespace sonatra {

// The request's audio at the model's own rate, transcribed in `language` on the shared pool by a
// model whose transcribe takes the samples, their rate and the language.
template <class Model>
auto transcriptionAtModelRate(std::shared_ptr<Model> model, const LocalTranscriptionRequest& request,
                              std::optional<std::string> language) {
    const int rate = model->sampleRate();
    auto samples = CantorelAudioBridge::pcmFramesToFloat32(request.audioFrames, rate);
    return onBackgroundPool([model = std::move(model), samples = std::move(samples), rate, language = std::move(language)] {
        return model->transcribe(samples, rate, language);
    });
}

}  // namespace sonatra

#pragma once

#include <sondrift/RemoteCaptureTimings.h>

#include <base/Fields.h>

#include <optional>
#include <string>

namespace mirelunefeature {

// When one voice request passed each stage of its road from the button's release to its stored
// text, in seconds of the scheduler's monotonic clock, with the capture queue's share of the
// road and the clean-up's normalisation apart. The dashboard writes it to the debug log once the
// request's text is delivered and stored, so that the road's cost can be read from outside the
// program; it carries no text of the request.
struct VoiceRequestTimings {
    std::optional<double> released;            // the release reached the dashboard
    std::optional<double> drained;             // the capture queue had handled every packet before it
    std::optional<double> collected;           // the capture stopped, its frames went to processing
    std::optional<double> processingStarted;
    std::optional<double> recognitionStarted;
    std::optional<double> recognitionEnded;
    std::optional<double> cleanupStarted;
    std::optional<double> cleanupEnded;
    std::optional<double> normalisationSeconds;  // part of the clean-up
    std::optional<double> deliveryStarted;
    std::optional<double> delivered;           // the text was handed to the application in front
    std::optional<double> stored;              // the history entry was written
    std::optional<sondrift::RemoteCaptureTimings> capture;

    friend bool operator==(const VoiceRequestTimings&, const VoiceRequestTimings&) = default;
};

// "VoiceRequestTimings: released=12.345678 ..." for the fields that are set, the capture's
// fields after the request's.
std::string voiceRequestTimingsLine(const VoiceRequestTimings& timings);
// The record of such a line (without the debug log's prefix); none for another line.
std::optional<VoiceRequestTimings> parseVoiceRequestTimingsLine(const std::string& line);

}  // namespace mirelunefeature

template <>
struct base::Fields<mirelunefeature::VoiceRequestTimings> {
    using R = mirelunefeature::VoiceRequestTimings;
    static constexpr std::tuple list{
        Field{"released", &R::released},
        Field{"drained", &R::drained},
        Field{"collected", &R::collected},
        Field{"processingStarted", &R::processingStarted},
        Field{"recognitionStarted", &R::recognitionStarted},
        Field{"recognitionEnded", &R::recognitionEnded},
        Field{"cleanupStarted", &R::cleanupStarted},
        Field{"cleanupEnded", &R::cleanupEnded},
        Field{"normalisationSeconds", &R::normalisationSeconds},
        Field{"deliveryStarted", &R::deliveryStarted},
        Field{"delivered", &R::delivered},
        Field{"stored", &R::stored},
        Field{"capture", &R::capture},
    };
};

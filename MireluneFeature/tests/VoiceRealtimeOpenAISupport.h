#pragma once

#include "VoiceRequestInputSupport.h"

#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/FakeWebSocketServer.h>
#include <sonatra/testing/OpenAIRealtimeServiceFake.h>

namespace mirelunefeature::testing {

// A capture streaming to OpenAI's realtime transcription websocket, served by its fake on this
// machine: the session opens only after the service's first event, so the audio collected until
// then is the backlog, and its partial stream fails when the connection drops.
class VoiceRealtimeOpenAITest : public VoiceRequestTest {
protected:
    static constexpr const char* openAIKey = "sk-openai-secret-456";

    VoiceRealtimeOpenAITest() {
        dashboard.sonatraCredentialStore().writeCredential(openAIKey, "provider.openai-transcription.api-key");
        changeSettings([&](keelbase::SonatraSettings& settings) {
            settings.selectedTranscriptionProviderID = "openai-transcription";
            settings.setRealtimeEnabled(true, "openai-transcription");
            settings.updateConfiguration("openai-transcription", [&](keelbase::TranscriptionModelConfiguration& configuration) {
                configuration.optionValues["realtime_endpoint"] =
                    keelbase::TranscriptionProviderOptionValue::string(server.url("/v1").absoluteString());
            });
        });
    }
    void startCapture() {
        dashboard.armSonatraCapture(keelbase::VoiceCapturePurpose::transcription(), std::nullopt, "armed",
                                    VoiceCaptureInputSource::siriRemoteMicrophone);
        dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
    }
    bool settleUntil(const std::function<bool()>& condition) {
        return sonatra::testing::FakeWebSocketServer::waitUntil([&] {
            harness.settle();
            return condition();
        });
    }
    // What the service must have heard of the collected frames: each resampled to its 24 kHz.
    base::Bytes sentAudio() const {
        base::Bytes sent;
        for (const auto& frame : dashboard.sonatraCaptureFrames()) {
            const auto resampled = sonatra::PCM16Resampler::resample(frame, 24000).pcm16LittleEndian;
            sent.insert(sent.end(), resampled.begin(), resampled.end());
        }
        return sent;
    }

    sonatra::testing::FakeWebSocketServer server;
    sonatra::testing::OpenAIRealtimeServiceFake service{server, openAIKey, {"Hello there."}};
};

}  // namespace mirelunefeature::testing

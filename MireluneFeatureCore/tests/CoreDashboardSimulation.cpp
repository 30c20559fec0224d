/*
 * Encodes a tone into Opus packets and wraps each as a voice frame behind a single start event; no
 * end event is added, so a caller that wants the capture to stop must send one.
 */
#include "CoreDashboardSimulation.h"

#include <sondrift/testing/OpusTestSupport.h>

#include <stdexcept>

namespace mirelunefeaturecore::testing {

std::vector<pellucor::PellucorEvent> voiceSession(int packets) {
    std::vector<pellucor::PellucorEvent> session{pellucor::PellucorEvent::voiceSessionStarted()};
    for (const auto& packet : opus_test::encodeTone(440, packets)) {
        // The raw frame is one length byte, then the packet: 40 encoded bytes become 41, the first
        // holding 40.
        std::vector<std::uint8_t> raw{static_cast<std::uint8_t>(packet.size())};
        raw.insert(raw.end(), packet.begin(), packet.end());
        const auto frame = pellucor::RemoteVoiceFrame::fromRawBytes(raw);
        if (!frame) throw std::runtime_error("an encoded packet is no voice frame");
        session.push_back(pellucor::PellucorEvent::voiceFrame(*frame));
    }
    return session;
}

}  // namespace mirelunefeaturecore::testing

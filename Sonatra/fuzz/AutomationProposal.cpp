// A stored or received proposal is outside input: decoding and the card's text take any bytes.
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>

#include <base/JsonCoding.h>

#include <cstdint>

// Uses the same bytes twice: as JSON decoded into a proposal, then raw as the instruction of a
// proposal built by hand, so the card's text is reached even when the bytes are not JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto proposal = base::decode<sonatra::SonatraAutomationProposal>(base::parseJson(text));
        proposal.confirmationDisplayText();
        proposal.lowConfidenceWarning();
    } catch (const base::Error&) {
    }
    // Outside the try block, so here even a base::Error ends the run as a crash.
    for (const auto method : {keelbase::AIAutomationMethod::computerUse, keelbase::AIAutomationMethod::scriptAutomation}) {
        sonatra::SonatraAutomationProposal proposal;
        proposal.method = method;
        proposal.proposedInstruction = std::string(text);
        proposal.confirmationDisplayText();
    }
    return 0;
}

// Arbitrary model replies through the script proposal decoder and the title extractor. Nothing
// may throw or crash, and a structured proposal must always be one the runner can execute.
#include <keelbase/automation/AutomationScriptDecoder.h>
#include <keelbase/automation/AutomationTitleExtractor.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool isRunnable(const keelbase::AutomationScriptProposal& proposal) {
    if (base::trimmed(proposal.command).empty()) return false;
    const bool hasScript = proposal.script && !base::isBlank(*proposal.script);
    return (proposal.command.find("$SCRIPT") != std::string::npos) == hasScript;
}

// Invalid UTF-8 is written as replacement characters, so only valid text can read back unchanged.
bool isValidUTF8(const std::string& text) {
    try {
        (void)base::Json(text).dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    namespace Decoder = keelbase::AutomationScriptDecoder;

    if (auto proposal = Decoder::structuredProposal(text)) {
        if (!isRunnable(*proposal)) std::abort();
        // What the generator writes back must decode to the same proposal.
        if (isValidUTF8(text) && Decoder::structuredProposal(Decoder::canonicalOutput(*proposal)) != proposal) std::abort();
    }
    if (auto proposal = Decoder::runnableProposal(text, true); proposal && !isRunnable(*proposal) && proposal->command.find("$SCRIPT") != std::string::npos)
        std::abort();
    (void)Decoder::decode(text);
    if (auto title = keelbase::AutomationTitleExtractor::title(text); title && base::graphemeCount(*title) > keelbase::AutomationTitleExtractor::maxLength + 1)
        std::abort();
    return 0;
}

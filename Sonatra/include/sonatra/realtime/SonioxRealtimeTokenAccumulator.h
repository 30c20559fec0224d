#pragma once

#include <sonatra/realtime/SonioxRealtimeToken.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonatra {

// The live text of a Soniox session: the final tokens so far, then the non-final tokens of the
// latest message, and the languages of the final source tokens.
class SonioxRealtimeTokenAccumulator {
public:
    // Folds one message's tokens in ("<end>" and "<fin>" markers dropped) and returns displayText.
    std::string ingest(const std::vector<SonioxRealtimeToken>& tokens);
    std::string displayText() const { return committedText_ + tentativeText_; }
    // The one language of the final source tokens; none when there are none or several.
    std::optional<std::string> detectedLanguage() const;

    friend bool operator==(const SonioxRealtimeTokenAccumulator&, const SonioxRealtimeTokenAccumulator&) = default;

private:
    std::string committedText_;
    std::string tentativeText_;
    std::set<std::string> finalizedSourceLanguages_;
};

}  // namespace sonatra

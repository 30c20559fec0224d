#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sonatra {

// Autocorrection of mixed CJK and Latin text by a process-wide rule map (rule id -> on/off).
// Rules, applied in this order when on: "halfwidth-word", "halfwidth-punctuation", "fullwidth",
// "space-word", "space-punctuation", "space-bracket", "space-dash", "space-backticks",
// "space-dollar"; "spellcheck" leaves words alone (a general dictionary would undo the user's
// terms). A rule the map does not name is on; ids of no rule are ignored. The map sits behind a mutex: any thread may call.
namespace Spellmora {

void applyRules(const std::map<std::string, bool>& rules);
std::string format(std::string_view text);
// Compiles every rule's patterns, which the first `format` would otherwise do.
void prepare();

}  // namespace Spellmora

}  // namespace sonatra

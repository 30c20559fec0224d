#pragma once

#include <base/Json.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// Lenient reading of the realtime services' events. A value is a pointer into a parsed
// document, null when there is none.
namespace RealtimeJSON {

// A text trimmed and not empty; of an object its "text", "transcript", "message" or "detail";
// of an array its first element that has one.
std::optional<std::string> string(const base::Json* value);
// A Boolean; a number (true when not zero); a text "true", "yes", "final", "1" or "false",
// "no", "0" in any case between blanks.
std::optional<bool> boolean(const base::Json* value);

// The member at the end of `keys`, each step an object; null when a step is missing.
const base::Json* member(const base::Json& value, std::initializer_list<std::string_view> keys);
// The message as a JSON object; none when it is no JSON or no object.
std::optional<base::Json> object(std::string_view message);

}  // namespace RealtimeJSON

}  // namespace sonatra

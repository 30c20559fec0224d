#pragma once

// Reading provider replies, whose shapes are tested member by member.
#include <base/Base64.h>
#include <base/JsonCoding.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sonatra::detail {

// Any valid UTF-8 document whose top level is an object or an array.
base::Json parseReply(const base::Bytes& data);

// An integer, or a float with an integral value that fits in 64 bits; never a Boolean.
std::optional<std::int64_t> integralNumber(const base::Json& value);

// The member when the object has it and it is of the asked kind.
const base::Json* member(const base::Json& object, const char* key);
std::optional<std::string> stringMember(const base::Json& object, const char* key);

// An array, possibly empty, whose every element is an object (or text).
bool isArrayOfObjects(const base::Json& value);
bool isArrayOfStrings(const base::Json& value);

// The body as text through the secret redactor; none when it is not UTF-8.
std::optional<std::string> redactedText(const base::Bytes& body);

}  // namespace sonatra::detail

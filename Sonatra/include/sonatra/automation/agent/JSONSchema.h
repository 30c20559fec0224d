#pragma once

#include <sonatra/automation/agent/JSONValue.h>

#include <base/Fields.h>
#include <base/Json.h>

namespace sonatra {

// The shape of a structured answer. It carries no name or strictness: the request builder
// decides those.
struct JSONSchema {
    JSONValue value;

    // {"transcription": string}, asked for by polish.
    static const JSONSchema& transcriptionOutput();
    // {"title", "command", "script": string}, asked for by script proposals.
    static const JSONSchema& scriptAutomationOutput();

    friend bool operator==(const JSONSchema&, const JSONSchema&) = default;
};

void to_json(base::Json& json, const JSONSchema& schema);
void from_json(const base::Json& json, JSONSchema& schema);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::JSONSchema> {
    static constexpr std::tuple list{Field{"value", &sonatra::JSONSchema::value}};
};

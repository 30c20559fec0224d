#pragma once

#include <base/RawValues.h>

namespace prefalda {

// The three system permissions the program asks for.
enum class PermissionKind { accessibility, microphone, speechRecognition };

}  // namespace prefalda

template <>
struct base::RawValues<prefalda::PermissionKind> {
    using enum prefalda::PermissionKind;
    static constexpr base::RawCase<prefalda::PermissionKind> cases[] = {
        {accessibility, "accessibility"}, {microphone, "microphone"}, {speechRecognition, "speechRecognition"}};
};

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatrasettings {

// A test run's answer as the editor shows it: plain text, a list of alternatives, or output
// that looks like structured data or code and is shown raw. The texts are the answer as
// returned, untrimmed; the choices are trimmed and never empty.
struct TestResultType {
    enum class Kind { plainText, multipleChoice, unrecognizable };
    Kind kind = Kind::plainText;
    std::string text;
    std::vector<std::string> choices;

    static TestResultType plainText(std::string text) { return {Kind::plainText, std::move(text), {}}; }
    static TestResultType multipleChoice(std::vector<std::string> choices) { return {Kind::multipleChoice, {}, std::move(choices)}; }
    static TestResultType unrecognizable(std::string text) { return {Kind::unrecognizable, std::move(text), {}}; }
    friend bool operator==(const TestResultType&, const TestResultType&) = default;
};

// The answer classified against the input that was sent with it.
TestResultType classifyOutput(std::string_view output, const std::optional<std::string>& sentInput);
// The alternatives of an answer that is a JSON array of strings (optionally in a code fence),
// trimmed with the blank ones dropped; none for anything else, for an empty list and for a list
// that is the input itself cut into lines.
std::optional<std::vector<std::string>> parseMultipleChoices(std::string_view output,
                                                             const std::optional<std::string>& originalInput);
// Whether `choices` are one answer split into lines rather than alternatives: the input's own
// words (nine tenths of them or more), or one entry per line of a multi-line input.
bool looksLikeLineSplitOfSingleAnswer(const std::vector<std::string>& choices, const std::optional<std::string>& originalInput);

}  // namespace sonatrasettings

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelunefeature {

// One word of a Japanese text: where it lies, in UTF-16 units of the text, and its reading in
// katakana when the dictionary has one.
struct JapaneseWord {
    std::size_t location = 0;
    std::size_t length = 0;
    std::optional<std::string> reading;
    friend bool operator==(const JapaneseWord&, const JapaneseWord&) = default;
};

// Cuts a Japanese text into words, in order and without overlaps. Any thread.
class JapaneseWordSegmenter {
public:
    virtual ~JapaneseWordSegmenter() = default;
    virtual std::vector<JapaneseWord> words(std::string_view text) const = 0;
};

// MeCab with the system dictionary that the default mecabrc names. Without MeCab's dictionary it
// finds no word.
std::unique_ptr<JapaneseWordSegmenter> makeMecabJapaneseWordSegmenter();

}  // namespace mirelunefeature

#pragma once

#include <base/CancellationToken.h>
#include <platform/SerialQueue.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normalith {
class LanguageRecognizer;
}
namespace platform {
class Scheduler;
class SyntheticInput;
}  // namespace platform

namespace mirelunefeature {

class JapaneseWordSegmenter;

// Typing a finished text into the focused application one character at a time, with pauses a
// person would make: Latin text key by key, Chinese through the first letter of each character's
// romanisation, Japanese through each word's kana reading, each typed and erased again.
namespace TextInputInjection {

enum class ScriptType { latin, chinese, japanese };

struct WordToken {
    std::string text;  // never empty
    bool isWord = false;
    friend bool operator==(const WordToken&, const WordToken&) = default;
};

// A character's key on the US layout, and whether it needs Shift.
struct KeyLookup {
    std::uint16_t keyCode = 0;
    bool shift = false;
    friend bool operator==(const KeyLookup&, const KeyLookup&) = default;
};

// What a typing run reaches. The run posts and sleeps on `queue`; the seams outlive it.
struct Typist {
    platform::SyntheticInput& input;
    platform::Scheduler& scheduler;
    platform::QueueHandle queue;
    const normalith::LanguageRecognizer& recognizer;
    const JapaneseWordSegmenter& segmenter;
    // A uniform draw from the closed interval [low, high]; without one, each run draws from a
    // std::mt19937_64 seeded once.
    std::function<double(double low, double high)> uniform;
    // Pastes a character that no key of the layout types (a Wayland compositor takes no other);
    // called on the main thread. Without one such a character is left out.
    std::function<void(const std::string& character)> paste;
};

// Types `text`, its pauses divided by `speedMultiplier` (below 0.1, or not a number, counts as
// 0.1). Stops at its next check once `token` is cancelled; a pause then ends at once. Resumes
// its caller on the main thread; never fails.
QCoro::Task<void> simulateKeyboardTyping(const Typist& typist, std::string text, double speedMultiplier,
                                         base::CancellationToken token = {});

ScriptType detectLanguageScript(const normalith::LanguageRecognizer& recognizer, std::string_view text);
// Maximal runs of word characters (letters, numbers, U+0027) and of the other characters.
std::vector<WordToken> tokenizeEnglish(std::string_view text);
// The segmenter's words with the text between them, in order: together they are the text.
std::vector<std::string> tokenizeJapanese(const JapaneseWordSegmenter& segmenter, std::string_view token);
// The hiragana reading of one token; empty when the segmenter finds no word in it.
std::string japaneseToHiragana(const JapaneseWordSegmenter& segmenter, std::string_view token);
// The key of one character (a grapheme cluster) on the US layout; none for every character
// without one, the line feed, the tab, the grave accent and the tilde among them.
std::optional<KeyLookup> virtualKeyCode(std::string_view character);
// Posts `text` as one Unicode insertion (key 0 carrying the text); nothing for an empty text.
// Whether it was posted.
bool insertText(platform::SyntheticInput& input, std::string_view text);

}  // namespace TextInputInjection

}  // namespace mirelunefeature

/*
 * Types a text into whatever has the keyboard focus as a series of synthetic key presses, paced
 * with jittered pauses so that it appears as if typed by hand. simulateKeyboardTyping hops to the
 * typing queue, picks one script for the whole text, lets a TypingRun type it that way and ends on
 * the main thread. Latin text goes key by key, Chinese characters follow a typed and erased Latin
 * initial, and Japanese words are first spelled in hiragana, erased and then written. The
 * tokenizers supply the pieces, and the run holds the pace, the random source and the cancellation
 * token that its loops check.
 */
#include <mirelunefeature/dashboard/SimulatedTyping.h>

#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>

#include <base/Error.h>
#include <base/Regex.h>
#include <base/Text.h>
#include <normalith/LanguageRecognizer.h>
#include <platform/Hop.h>
#include <platform/KeyCodes.h>
#include <platform/Scheduler.h>
#include <platform/SyntheticInput.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace mirelunefeature::TextInputInjection {

namespace {

constexpr std::uint16_t backspaceKey = 51;
// Shares its code with the layout's "a" key; the text attached to the event is what insertText
// means to enter.
constexpr std::uint16_t insertionKey = 0;

// The US ANSI layout: each key with its character without and with Shift ("" for none).
struct KeyCharacters {
    std::uint16_t keyCode;
    const char* plain;
    const char* shifted;
};
constexpr KeyCharacters usLayout[] = {
    {0, "a", "A"},   {1, "s", "S"},   {2, "d", "D"},   {3, "f", "F"},    {4, "h", "H"},   {5, "g", "G"},   {6, "z", "Z"},
    {7, "x", "X"},   {8, "c", "C"},   {9, "v", "V"},   {11, "b", "B"},   {12, "q", "Q"},  {13, "w", "W"},  {14, "e", "E"},
    {15, "r", "R"},  {16, "y", "Y"},  {17, "t", "T"},  {18, "1", "!"},   {19, "2", "@"},  {20, "3", "#"},  {21, "4", "$"},
    {22, "6", "^"},  {23, "5", "%"},  {24, "=", "+"},  {25, "9", "("},   {26, "7", "&"},  {27, "-", "_"},  {28, "8", "*"},
    {29, "0", ")"},  {30, "]", "}"},  {31, "o", "O"},  {32, "u", "U"},   {33, "[", "{"},  {34, "i", "I"},  {35, "p", "P"},
    {37, "l", "L"},  {38, "j", "J"},  {39, "'", "\""}, {40, "k", "K"},   {41, ";", ":"},  {42, "\\", "|"}, {43, ",", "<"},
    {44, "/", "?"},  {45, "n", "N"},  {46, "m", "M"},  {47, ".", ">"},   {49, " ", ""},
};

// The pattern is a function-local static, built on first use and then reused by later calls.
const base::Regex& hanPattern() {
    static const base::Regex pattern("\\p{Han}");
    return pattern;
}
const base::Regex& kanaPattern() {
    static const base::Regex pattern("[\\p{Hiragana}\\p{Katakana}]");
    return pattern;
}
const base::Regex& japaneseScriptPattern() {
    static const base::Regex pattern("[\\p{Hiragana}\\p{Katakana}\\p{Han}]");
    return pattern;
}
// Anchored to the start, so the first code point decides for the whole cluster: a letter with a
// combining accent is still a word character. The apostrophe is included so that "don't" stays one
// token.
const base::Regex& wordCharacterPattern() {
    static const base::Regex pattern("^[\\p{L}\\p{N}']");
    return pattern;
}

// Each cluster lies between two neighbouring boundaries, so the loop starts at the second one, and
// fewer than two boundaries give no clusters.
std::vector<std::string> typedGraphemes(std::string_view text) {
    const auto boundaries = base::graphemeBoundaries(text);
    std::vector<std::string> clusters;
    for (std::size_t index = 1; index < boundaries.size(); ++index)
        clusters.emplace_back(text.substr(boundaries[index - 1], boundaries[index] - boundaries[index - 1]));
    return clusters;
}

// The byte offset of each UTF-16 offset of the text that starts a code point (or ends the text).
std::vector<std::optional<std::size_t>> bytesOfUtf16Offsets(std::string_view text) {
    std::vector<std::optional<std::size_t>> bytes;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        // Continuation bytes start no code point and get no entry. For "a😀" the result is 0, 1,
        // none, 5: three UTF-16 units plus the end.
        if ((byte & 0xC0) == 0x80) continue;
        bytes.push_back(index);
        if (byte >= 0xF0) bytes.push_back(std::nullopt);  // the second unit of a surrogate pair
    }
    bytes.push_back(text.size());
    return bytes;
}

// One run: the text's seams, its multiplier and its random source.
class TypingRun {
public:
    // Keeps a reference to the typist, which must outlive the run. The multiplier is floored at
    // 0.1, so zero and negative values stretch pauses tenfold at most; NaN is tested apart because
    // std::max would hand it through.
    TypingRun(const Typist& typist, double speedMultiplier, base::CancellationToken token)
        : typist_(typist), divisor_(std::isnan(speedMultiplier) ? 0.1 : std::max(speedMultiplier, 0.1)), token_(std::move(token)),
          random_(std::random_device{}()) {}

    bool cancelled() const { return token_.isCancelled(); }

    double jitter(double low, double high) {
        if (typist_.uniform) return typist_.uniform(low, high);
        // The distribution excludes its upper bound, so nextafter moves that bound up one step to
        // make `high` itself possible.
        return std::uniform_real_distribution<double>(low, std::nextafter(high, std::numeric_limits<double>::max()))(random_);
    }

    // A pause of base × jitter ÷ the multiplier. A cancellation ends it at once and is no error.
    QCoro::Task<void> pause(double seconds) {
        // Since the cancellation is swallowed here, callers learn of it only by asking cancelled()
        // before their next key.
        try {
            auto sleeping = typist_.scheduler.sleep(platform::Duration(seconds / divisor_), token_, typist_.queue);
            co_await std::move(sleeping);
        } catch (const base::CancellationError&) {
        }
    }
    // At multiplier 1, a base of 0.11 with 0.7 to 1.3 waits between 0.077 and 0.143 seconds; at
    // multiplier 2, half that.
    QCoro::Task<void> pause(double base, double low, double high) {
        const double seconds = base * jitter(low, high);
        co_await pause(seconds);
    }

    // A character that no key of the layout types is pasted, on the main thread where the
    // clipboard is served, when the typist can paste; else it is left out.
    QCoro::Task<void> type(const std::string& character) {
        // Pasting is the last resort: a character without a key is first tried through insertText,
        // and typeByKey returns false only when no events could be posted.
        if (typeByKey(character) || !typist_.paste) co_return;
        platform::Hop toMainThread(typist_.scheduler, {});
        co_await toMainThread;
        typist_.paste(character);
        // Returns to the typing queue, so the events that follow are again posted from there.
        platform::Hop back(typist_.scheduler, typist_.queue);
        co_await back;
    }

    bool typeByKey(const std::string& character) {
        const auto key = virtualKeyCode(character);
        if (!key) return insertText(typist_.input, character);
        const std::uint64_t flags = key->shift ? platform::KeyCodes::Flags::shift : 0;
        // Only the key-down event carries the character; the key-up event has empty text. "A"
        // becomes key 0 with the Shift flag on both events.
        const platform::KeyEventDetails down{character, platform::EventSourceState::combinedSession, platform::EventTapLocation::hid};
        const platform::KeyEventDetails up{std::string(), platform::EventSourceState::combinedSession, platform::EventTapLocation::hid};
        return postPair(key->keyCode, flags, down, up);
    }

    void backspace() { postPair(backspaceKey, 0, {}, {}); }

    // "Hi, you" splits into "Hi", ", " and "you": the long pause follows "Hi", but not the
    // separator, nor "you", which is last.
    QCoro::Task<void> typeLatin(std::string_view text) {
        const auto tokens = tokenizeEnglish(text);
        for (std::size_t index = 0; index < tokens.size(); ++index) {
            if (cancelled()) co_return;
            for (const std::string& character : typedGraphemes(tokens[index].text)) {
                if (cancelled()) co_return;
                co_await type(character);
                co_await pause(tokens[index].isWord ? 0.11 : 0.07, 0.7, 1.3);
            }
            if (tokens[index].isWord && index + 1 < tokens.size()) co_await pause(0.45, 0.8, 1.2);
        }
    }

    QCoro::Task<void> typeChinese(std::string_view text) {
        for (const std::string& character : typedGraphemes(text)) {
            if (cancelled()) co_return;
            // Kana, Latin letters and punctuation have no initial to show and are typed directly,
            // as is a Han character that cannot be romanised.
            const auto initial = hanPattern().contains(character) ? romanisedInitial(character) : std::nullopt;
            if (!initial) {
                co_await type(character);
                co_await pause(0.25, 0.8, 1.2);
                continue;
            }
            // Once its initial is typed, a character is always completed.
            const double shared = jitter(0.8, 1.2);
            // One jitter value scales both short pauses: at 1.1 they last 0.22 and 0.11 seconds.
            // There is no cancellation check until the character is typed, since stopping in
            // between could leave the Latin letter in the field.
            co_await type(*initial);
            co_await pause(0.2 * shared);
            backspace();
            co_await pause(0.1 * shared);
            co_await type(character);
            co_await pause(0.25, 0.8, 1.2);
        }
    }

    QCoro::Task<void> typeJapanese(std::string_view text) {
        for (const std::string& token : tokenizeJapanese(typist_.segmenter, text)) {
            if (cancelled()) co_return;
            // Pieces without kana or Han, such as Latin words, digits and spaces, have no reading
            // to convert and are typed once.
            if (!japaneseScriptPattern().contains(token)) {
                for (const std::string& character : typedGraphemes(token)) {
                    if (cancelled()) co_return;
                    co_await type(character);
                    co_await pause(0.12, 0.8, 1.2);
                }
                continue;
            }
            const auto reading = typedGraphemes(japaneseToHiragana(typist_.segmenter, token));
            for (const std::string& character : reading) {
                if (cancelled()) co_return;
                co_await type(character);
                co_await pause(0.16, 0.8, 1.2);
            }
            // One backspace for each grapheme typed, so the count must come from the same
            // `reading` list. An empty reading types and erases nothing, and the token is written
            // straight away.
            for (std::size_t erased = 0; erased < reading.size(); ++erased) {
                if (cancelled()) co_return;
                backspace();
                co_await pause(0.03);
            }
            for (const std::string& character : typedGraphemes(token)) {
                if (cancelled()) co_return;
                co_await type(character);
                co_await pause(0.16, 0.8, 1.2);
            }
            co_await pause(0.4, 0.8, 1.2);
        }
    }

private:
    // Both events of a key, or neither when either cannot be made; whether they could.
    bool postPair(std::uint16_t keyCode, std::uint64_t flags, const platform::KeyEventDetails& down,
                  const platform::KeyEventDetails& up) {
        auto& input = typist_.input;
        // Both events are checked before either is posted; otherwise a key could go down with no
        // matching release.
        if (!input.canMakeKeyEvent(keyCode, true, flags, down) || !input.canMakeKeyEvent(keyCode, false, flags, up)) return false;
        input.postKeyEvent(keyCode, true, flags, down);
        input.postKeyEvent(keyCode, false, flags, up);
        return true;
    }

    // For example, 中 becomes "zhōng", loses its accent to become "zhong" and yields "z". The
    // result is a single grapheme because typeChinese erases it with one backspace.
    static std::optional<std::string> romanisedInitial(const std::string& character) {
        const auto latin = base::transliterated(character, "Any-Latin");
        const auto plain = latin ? base::transliterated(*latin, "NFD; [:Nonspacing Mark:] Remove; NFC") : std::nullopt;
        if (!plain || plain->empty()) return std::nullopt;
        return base::lowercased(base::graphemePrefix(*plain, 1));
    }

    const Typist& typist_;
    double divisor_;
    base::CancellationToken token_;
    std::mt19937_64 random_;
};

}  // namespace

// The text and the token are taken by value because the coroutine needs them after it suspends;
// the typist is a reference and must live until the task ends.
QCoro::Task<void> simulateKeyboardTyping(const Typist& typist, std::string text, double speedMultiplier, base::CancellationToken token) {
    // Off the caller's thread at once: every event is posted from the typing queue.
    platform::Hop toQueue(typist.scheduler, typist.queue);
    co_await toQueue;
    if (!text.empty()) {
        TypingRun run(typist, speedMultiplier, std::move(token));
        switch (detectLanguageScript(typist.recognizer, text)) {
        case ScriptType::latin:
            co_await run.typeLatin(text);
            break;
        case ScriptType::chinese:
            co_await run.typeChinese(text);
            break;
        case ScriptType::japanese:
            co_await run.typeJapanese(text);
            break;
        }
    }
    // Reached for empty, finished and cancelled texts alike, because the typing methods simply
    // return on cancellation.
    platform::Hop toMainThread(typist.scheduler, {});
    co_await toMainThread;
}

// The recognizer's answer goes first, matched by prefix so that "zh-Hans" counts as Chinese. Any
// other answer, or none, leaves it to the characters present.
ScriptType detectLanguageScript(const normalith::LanguageRecognizer& recognizer, std::string_view text) {
    const auto language = recognizer.dominantLanguage(text);
    if (language && language->starts_with("zh")) return ScriptType::chinese;
    if (language && language->starts_with("ja")) return ScriptType::japanese;
    // Kana is tested before Han because Japanese mixes both: "東京へ" is Japanese by its へ, while
    // "東京" alone falls through to Chinese.
    if (kanaPattern().contains(text)) return ScriptType::japanese;
    if (hanPattern().contains(text)) return ScriptType::chinese;
    return ScriptType::latin;
}

std::vector<WordToken> tokenizeEnglish(std::string_view text) {
    std::vector<WordToken> tokens;
    for (std::string& character : typedGraphemes(text)) {
        const bool isWord = wordCharacterPattern().contains(character);
        // A new token starts whenever the kind changes, so words and separators alternate, and
        // joining the tokens gives back the text.
        if (tokens.empty() || tokens.back().isWord != isWord) tokens.push_back({std::move(character), isWord});
        else tokens.back().text += character;
    }
    return tokens;
}

// The pieces cover the whole text in order: stretches between the segmenter's words become pieces
// of their own, so nothing is lost in typing.
std::vector<std::string> tokenizeJapanese(const JapaneseWordSegmenter& segmenter, std::string_view text) {
    const auto bytes = bytesOfUtf16Offsets(text);
    // The table has one entry more than the text has UTF-16 units, so this is the text's length in
    // those units, and 0 for an empty text.
    const std::size_t end = bytes.size() - 1;
    std::vector<std::string> pieces;
    std::size_t position = 0;
    auto slice = [&](std::size_t from, std::size_t to) { return std::string(text.substr(*bytes[from], *bytes[to] - *bytes[from])); };
    for (const JapaneseWord& word : segmenter.words(text)) {
        const std::size_t wordEnd = word.location + word.length;
        // Skips a word that overlaps the previous one, runs past the end or cuts a surrogate pair;
        // its text then falls into the next gap piece. The range test must precede the lookups,
        // and slice relies on both offsets being present.
        if (word.location < position || wordEnd > end || !bytes[word.location] || !bytes[wordEnd]) continue;
        if (position < word.location) pieces.push_back(slice(position, word.location));
        pieces.push_back(slice(word.location, wordEnd));
        position = wordEnd;
    }
    if (position < end) pieces.push_back(slice(position, end));
    return pieces;
}

// Text outside the segmenter's words adds nothing to the reading. That does not alter the final
// text, since typeJapanese writes the token itself afterwards.
std::string japaneseToHiragana(const JapaneseWordSegmenter& segmenter, std::string_view token) {
    const auto bytes = bytesOfUtf16Offsets(token);
    std::string reading;
    for (const JapaneseWord& word : segmenter.words(token)) {
        if (word.reading) {
            // A reading that cannot be converted is used as the segmenter gave it.
            reading += base::transliterated(*word.reading, "Katakana-Hiragana").value_or(*word.reading);
            continue;
        }
        const std::size_t wordEnd = word.location + word.length;
        // A word without a reading stands for itself, provided its offsets fall on code point
        // boundaries.
        if (wordEnd < bytes.size() && bytes[word.location] && bytes[wordEnd])
            reading += token.substr(*bytes[word.location], *bytes[wordEnd] - *bytes[word.location]);
    }
    return reading;
}

std::optional<KeyLookup> virtualKeyCode(std::string_view character) {
    for (const KeyCharacters& key : usLayout) {
        if (character == key.plain) return KeyLookup{key.keyCode, false};
        // The first test skips keys with no shifted character, so an empty string never matches
        // the space key's blank entry. "?" gives key 44 with Shift.
        if (*key.shifted && character == key.shifted) return KeyLookup{key.keyCode, true};
    }
    return std::nullopt;
}

// Enters text that has no key on the layout, such as "é", by attaching it to one key press. False
// means nothing was posted, which lets the caller fall back to pasting.
bool insertText(platform::SyntheticInput& input, std::string_view text) {
    if (text.empty()) return false;
    const platform::KeyEventDetails down{std::string(text), platform::EventSourceState::hidSystem, platform::EventTapLocation::annotatedSession};
    const platform::KeyEventDetails up{std::string(), platform::EventSourceState::hidSystem, platform::EventTapLocation::annotatedSession};
    if (!input.canMakeKeyEvent(insertionKey, true, 0, down) || !input.canMakeKeyEvent(insertionKey, false, 0, up)) return false;
    input.postKeyEvent(insertionKey, true, 0, down);
    input.postKeyEvent(insertionKey, false, 0, up);
    return true;
}

}  // namespace mirelunefeature::TextInputInjection

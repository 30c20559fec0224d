/*
 * Splits text into lowercased words worth counting. ICU finds the word boundaries, segments
 * without a word status are dropped, and the rest pass a filter that removes stop words and very
 * short tokens. wordCount() is the size of that same list, so a change to the filter changes both.
 */
#include <keelbase/history/VoiceOperationTokenizer.h>

#include <base/Text.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>
#include <string>
#include <unordered_set>

namespace keelbase::VoiceOperationTokenizer {
namespace {

// Entries must be in lowercase, because shouldCount() looks up the lowered token. The set is built
// on first use and then shared.
const std::unordered_set<std::string>& stopWords() {
    static const std::unordered_set<std::string> words = {
        "the", "a", "an", "and", "or", "but", "is", "are", "was", "were", "to", "of", "in",
        "on", "for", "with", "it", "this", "that", "i", "you", "he", "she", "we", "they",
        "的", "了", "是", "在", "和", "与", "也", "都",
        "は", "が", "の", "で", "に", "を", "た", "て",
        "은", "는", "이", "가", "을", "를", "에"};
    return words;
}

bool isCJKScalar(UChar32 c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31C0 && c <= 0x31EF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

bool isCJK(const icu::UnicodeString& token) {
    // moveIndex32 steps by code point, so a surrogate pair is read as one character and not as two
    // halves.
    for (int32_t i = 0; i < token.length(); i = token.moveIndex32(i, 1))
        if (isCJKScalar(token.char32At(i))) return true;
    return false;
}

bool shouldCount(const icu::UnicodeString& token, const std::string& lowered) {
    if (lowered.empty()) return false;
    // One CJK character is enough to skip the length test below, since it can be a word by itself.
    // So 猫 counts, 的 is dropped as a stop word, and a lone x fails on length.
    if (isCJK(token)) return !stopWords().contains(lowered);
    // An ASCII token has one character per byte; only other tokens need the grapheme rules.
    if ((base::isASCII(lowered) ? lowered.size() : base::graphemeCount(lowered)) < 2) return false;
    return !stopWords().contains(lowered);
}

// Making a word iterator costs more than splitting a sentence with it, and the statistics
// split every entry of a month at each change, so each thread keeps one.
icu::BreakIterator* wordIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        // A failed creation is stored as null for this thread, so it is not tried again and
        // words() returns an empty list there from then on.
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

}  // namespace

// Keeps text order and repeats: "The cat saw a cat" gives cat, saw, cat.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    if (text.empty()) return result;
    icu::BreakIterator* iterator = wordIterator();
    if (!iterator) return result;
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The iterator refers to this string and does not own a copy, so the string must stay alive
    // and unchanged through the loop. The iterator is reused, so each call has to set its text
    // before reading boundaries.
    iterator->setText(unicode);
    int32_t start = iterator->first();
    // Each boundary ends one segment and starts the next. The rule status belongs to the boundary
    // next() just reached, so it must be read before the iterator moves again.
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        // Segments with the "none" status are spaces and punctuation between words.
        if (iterator->getRuleStatus() == UBRK_WORD_NONE) continue;
        icu::UnicodeString token(unicode, start, end - start);
        icu::UnicodeString loweredUnicode(token);
        loweredUnicode.toLower(icu::Locale::getRoot());
        std::string lowered;
        loweredUnicode.toUTF8String(lowered);
        if (shouldCount(token, lowered)) result.push_back(std::move(lowered));
    }
    return result;
}

std::int64_t wordCount(std::string_view text) { return static_cast<std::int64_t>(words(text).size()); }

}  // namespace keelbase::VoiceOperationTokenizer

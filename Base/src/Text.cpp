#include <base/Text.h>

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace base {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

namespace {

bool isTrimmable(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

// Tabs and the space separators: white space that does not break a line.
bool isBlankCharacter(char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// A character break iterator is costly to build; each thread keeps its own, null when ICU's data
// is missing.
icu::BreakIterator* characterBreakIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

// Between two ASCII characters a cluster ends unless they are CR LF.
std::optional<bool> asciiBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return true;
    const auto before = static_cast<unsigned char>(text[offset - 1]);
    const auto after = static_cast<unsigned char>(text[offset]);
    if (before >= 0x80 || after >= 0x80) return std::nullopt;
    return !(before == '\r' && after == '\n');
}

// What `ask` answers of the thread's character break iterator set on the text; `fallback`
// without ICU's data. The iterator is set for one question only, so questions may nest.
template <typename Ask>
std::size_t askBreakIterator(std::string_view text, std::size_t fallback, Ask ask) {
    icu::BreakIterator* iterator = characterBreakIterator();
    if (!iterator) return fallback;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::size_t answer = fallback;
    if (U_SUCCESS(status)) {
        iterator->setText(utext, status);
        if (U_SUCCESS(status)) answer = ask(*iterator);
    }
    static const icu::UnicodeString empty;
    iterator->setText(empty);
    utext_close(utext);
    return answer;
}

// Calls `visit` with the byte offset after each grapheme cluster of UTF-8 text, in order,
// until it returns false.
template <typename Visit>
void walkGraphemeBoundaries(std::string_view text, Visit visit) {
    if (text.empty()) return;
    // Most texts are plain ASCII, where every character is a cluster of its own except that
    // CR LF is one; walking the bytes gives the iterator's answer at a fraction of its cost.
    if (isASCII(text)) {
        for (std::size_t end = 1; end <= text.size(); ++end) {
            if (end < text.size() && text[end - 1] == '\r' && text[end] == '\n') continue;
            if (!visit(end)) return;
        }
        return;
    }
    icu::BreakIterator* iterator = characterBreakIterator();
    if (!iterator) {  // ICU data missing: the whole text is one cluster rather than a crash
        visit(text.size());
        return;
    }

    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        visit(text.size());
        return;
    }
    iterator->setText(utext, status);
    if (U_SUCCESS(status)) {
        for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE; next = iterator->next()) {
            if (!visit(static_cast<std::size_t>(next))) break;
        }
    }
    // Detach the iterator from the caller's bytes before they go away.
    static const icu::UnicodeString empty;
    iterator->setText(empty);
    utext_close(utext);
}

struct CollationState {
    std::mutex mutex;
    std::string localeName;  // "" = the process default locale
    std::shared_ptr<const icu::Collator> collator;                  // secondary strength
    std::shared_ptr<const icu::Collator> defaultStrengthCollator;  // tertiary, letter case counts
};

CollationState& collationState() {
    static CollationState state;
    return state;
}

std::shared_ptr<const icu::Collator> currentCollator(bool atDefaultStrength = false) {
    auto& state = collationState();
    std::lock_guard lock(state.mutex);
    if (!state.collator) {
        icu::Locale locale = state.localeName.empty() ? icu::Locale::getDefault() : icu::Locale(state.localeName.c_str());
        // The C locale (en_US_POSIX to ICU) orders capitals apart from small letters at the
        // primary level, so no strength would compare case-insensitively; it gets the root order.
        if (std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status) || !collator) {
            status = U_ZERO_ERROR;
            collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        if (collator) {
            state.defaultStrengthCollator.reset(collator->clone());
            collator->setStrength(icu::Collator::SECONDARY);
        }
        state.collator = std::move(collator);
    }
    return atDefaultStrength ? state.defaultStrengthCollator : state.collator;
}

}  // namespace

std::string_view trimmedWhere(std::string_view text, bool (*isTrimmed)(char32_t)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const auto trims = [&](UChar32 c) { return c >= 0 && isTrimmed(static_cast<char32_t>(c)); };
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (!trims(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, begin, previous, c);
        if (!trims(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string trimmed(std::string_view text) { return std::string(trimmedWhere(text, isTrimmable)); }

std::string trimmedBlanks(std::string_view text) { return std::string(trimmedWhere(text, isBlankCharacter)); }

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    walkGraphemeBoundaries(text, [&](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    std::size_t passed = 0;
    if (count > 0) {
        walkGraphemeBoundaries(text, [&](std::size_t offset) {
            end = offset;
            return ++passed < count;
        });
    }
    return std::string(text.substr(0, end));
}

std::vector<std::size_t> graphemeBoundaries(std::string_view text) {
    std::vector<std::size_t> boundaries{0};
    walkGraphemeBoundaries(text, [&](std::size_t offset) {
        boundaries.push_back(offset);
        return true;
    });
    return boundaries;
}

bool startsWithLetterOrNumber(std::string_view text) {
    std::int32_t offset = 0;
    UChar32 first = -1;
    if (!text.empty()) U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), offset, static_cast<std::int32_t>(text.size()), first);
    return first >= 0 && (U_GET_GC_MASK(first) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool isGraphemeBoundary(std::string_view text, std::size_t offset) {
    if (offset > text.size()) return false;
    if (const auto ascii = asciiBoundary(text, offset)) return *ascii;
    // Without ICU's data the whole text is one cluster, as graphemeBoundaries has it.
    return askBreakIterator(text, 0, [&](icu::BreakIterator& iterator) {
        return static_cast<std::size_t>(iterator.isBoundary(static_cast<int32_t>(offset)));
    });
}

std::size_t graphemeBoundaryAfter(std::string_view text, std::size_t offset) {
    for (std::size_t next = offset + 1; next <= text.size(); ++next) {
        const auto ascii = asciiBoundary(text, next);
        if (!ascii) break;
        if (*ascii) return next;
    }
    if (offset >= text.size()) return text.size();
    return askBreakIterator(text, text.size(), [&](icu::BreakIterator& iterator) {
        const int32_t next = iterator.following(static_cast<int32_t>(offset));
        return next == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(next);
    });
}

std::string lowercased(std::string_view text) {
    if (!isASCII(text)) return toUTF8(toUnicode(text).toLower(icu::Locale::getRoot()));
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string uppercased(std::string_view text) { return toUTF8(toUnicode(text).toUpper(icu::Locale::getRoot())); }

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    icu::UnicodeString left = nfc->normalize(toUnicode(a), status);
    icu::UnicodeString right = nfc->normalize(toUnicode(b), status);
    return U_SUCCESS(status) && left == right;
}

std::string nfcNormalized(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return toUTF8(toUnicode(text));
    icu::UnicodeString normalized = nfc->normalize(toUnicode(text), status);
    return U_SUCCESS(status) ? toUTF8(normalized) : toUTF8(toUnicode(text));
}

namespace {

int compareWithCollator(const icu::Collator* collator, std::string_view a, std::string_view b) {
    if (!collator) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

}  // namespace

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    auto collator = currentCollator();
    return compareWithCollator(collator.get(), a, b);
}

int localizedCompare(std::string_view a, std::string_view b) {
    auto collator = currentCollator(true);
    return compareWithCollator(collator.get(), a, b);
}

void setCollationLocale(const std::string& localeName) {
    auto& state = collationState();
    std::lock_guard lock(state.mutex);
    state.localeName = localeName;
    state.collator.reset();
    state.defaultStrengthCollator.reset();
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part) {
    if (part.empty() || text.empty()) return false;
    auto shared = currentCollator();
    const auto* rules = dynamic_cast<const icu::RuleBasedCollator*>(shared.get());
    if (!rules) return lowercased(text).find(lowercased(part)) != std::string::npos;
    // The search changes its collator's attributes, so it works on a copy of the shared one.
    std::unique_ptr<icu::RuleBasedCollator> collator(rules->clone());
    const icu::UnicodeString pattern = toUnicode(part), target = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch search(pattern, target, collator.get(), nullptr, status);
    if (U_FAILURE(status)) return false;
    return search.first(status) != USEARCH_DONE && U_SUCCESS(status);
}

std::string caseAndDiacriticFolded(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return lowercased(text);
    icu::UnicodeString decomposed = nfd->normalize(toUnicode(text), status);
    if (U_FAILURE(status)) return lowercased(text);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    return lowercased(toUTF8(stripped.foldCase()));
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (const auto part : parts) {
        if (contains(text, part)) return true;
    }
    return false;
}

}  // namespace base

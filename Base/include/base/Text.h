#pragma once

// Text rules shared by the whole system, over ICU. Texts are UTF-8 std::strings.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Removes Unicode white space and line breaks from both ends.
std::string trimmed(std::string_view text);
// Removes tabs and Unicode space separators (not line breaks) from both ends.
std::string trimmedBlanks(std::string_view text);
// The text without the code points at either end for which `isTrimmed` holds; an ill-formed
// UTF-8 byte is never trimmed.
std::string_view trimmedWhere(std::string_view text, bool (*isTrimmed)(char32_t));
// True when the text is empty after trimming.
bool isBlank(std::string_view text);

// True when every byte is below 0x80, so each byte is one character.
bool isASCII(std::string_view text);

// Length in user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);
// The first `count` grapheme clusters of the text.
std::string graphemePrefix(std::string_view text, std::size_t count);
// The byte offset of every grapheme cluster boundary, 0 and the end included ({0} for "").
std::vector<std::size_t> graphemeBoundaries(std::string_view text);
// Whether `offset` is one of those boundaries, and the first of them after `offset` (the end when
// none), each found from the text around the offset, so a long text is not walked to answer.
bool isGraphemeBoundary(std::string_view text, std::size_t offset);
std::size_t graphemeBoundaryAfter(std::string_view text, std::size_t offset);
// Whether the text's first code point is a letter or a number (Unicode categories L and N).
bool startsWithLetterOrNumber(std::string_view text);

// Full case mapping in the root locale, independent of the user's locale.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// Equal under Unicode canonical equivalence (NFC-normalised comparison).
bool canonicallyEqual(std::string_view a, std::string_view b);
// The NFC form (canonical composition); ill-formed bytes become U+FFFD.
std::string nfcNormalized(std::string_view text);
// The text through an ICU transform ("Katakana-Hiragana", "Any-Latin", a compound rule such as
// "NFD; [:Nonspacing Mark:] Remove; NFC"), applied forwards; absent when the transform cannot be
// made.
std::optional<std::string> transliterated(std::string_view text, std::string_view transformID);

// Compares case-insensitively in the current locale (an ICU collator at secondary strength):
// negative, zero or positive. Tests pin the locale with setCollationLocale.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);
// The same locale's comparison at the collator's default strength, so letter case counts.
int localizedCompare(std::string_view a, std::string_view b);
void setCollationLocale(const std::string& localeName);  // "" returns to the process default
// Whether `part` occurs in `text` under the same locale's collator at secondary strength: letter
// case is ignored, diacritics are not ("franzosisch" does not find "Französisch"). An empty part
// is found nowhere.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part);

// The text with case and diacritics folded away, for matching words against it: canonical
// decomposition, combining marks removed, full case folding, then lower case.
std::string caseAndDiacriticFolded(std::string_view text);

// Whether `part` occurs in `text`, byte for byte; containsAny: whether one of `parts` does.
bool contains(std::string_view text, std::string_view part);
bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts);

}  // namespace base

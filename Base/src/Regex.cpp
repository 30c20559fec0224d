#include <base/Regex.h>

#include <base/Error.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace base {
namespace {

// UTF-8 text as ICU's UTF-16 with, for every UTF-16 index, the byte offset it came from, so
// matches report and cut the caller's own bytes.
struct MappedText {
    icu::UnicodeString text;
    std::vector<std::size_t> byteOffsets;  // size text.length() + 1

    explicit MappedText(std::string_view utf8) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
        const auto length = static_cast<int32_t>(utf8.size());
        byteOffsets.reserve(utf8.size() + 1);
        for (int32_t i = 0; i < length;) {
            const int32_t start = i;
            UChar32 c;
            U8_NEXT(bytes, i, length, c);
            if (c < 0) c = 0xFFFD;  // ill-formed bytes match as the replacement character
            text.append(c);
            const std::size_t units = U16_LENGTH(c);
            for (std::size_t unit = 0; unit < units; ++unit) byteOffsets.push_back(static_cast<std::size_t>(start));
        }
        byteOffsets.push_back(utf8.size());
    }

    std::size_t byteOffset(int32_t index) const { return byteOffsets.at(static_cast<std::size_t>(index)); }
};

[[noreturn]] void throwICUError(const std::string& what, UErrorCode status) {
    throw Error("Regex", static_cast<int>(status), what + " (" + u_errorName(status) + ")");
}

uint32_t flagsFor(const Regex::Options& options) {
    uint32_t flags = 0;
    if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options.dotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options.anchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options.allowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    return flags;
}

}  // namespace

std::optional<std::string> RegexMatch::group(std::size_t index) const {
    if (index >= groups.size()) return std::nullopt;
    return groups[index];
}

struct Regex::Impl {
    std::string pattern;
    // A compiled pattern is immutable and may make matchers from any thread; copies share it.
    std::shared_ptr<const icu::RegexPattern> compiled;

    std::unique_ptr<icu::RegexMatcher> matcher(const MappedText& input) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> made(compiled->matcher(input.text, status));
        if (U_FAILURE(status)) throwICUError("Unable to match the regular expression " + pattern, status);
        return made;
    }

    // The match the matcher found in `text`; `byteOffset` turns one of its indexes into an
    // offset in the text.
    template <typename ByteOffset>
    static RegexMatch matchFrom(icu::RegexMatcher& matcher, std::string_view text, ByteOffset byteOffset) {
        RegexMatch match;
        const int32_t groupCount = matcher.groupCount();
        match.groups.reserve(static_cast<std::size_t>(groupCount) + 1);
        match.groupRanges.reserve(static_cast<std::size_t>(groupCount) + 1);
        for (int32_t group = 0; group <= groupCount; ++group) {
            UErrorCode status = U_ZERO_ERROR;
            const int64_t start = matcher.start64(group, status);
            const int64_t end = matcher.end64(group, status);
            if (U_FAILURE(status) || start < 0) {
                match.groups.emplace_back(std::nullopt);
                match.groupRanges.emplace_back(std::nullopt);
                continue;
            }
            const std::size_t begin = byteOffset(start);
            const std::size_t finish = byteOffset(end);
            match.groups.emplace_back(std::string(text.substr(begin, finish - begin)));
            match.groupRanges.emplace_back(RegexMatch::Range{begin, finish});
            if (group == 0) {
                match.begin = begin;
                match.end = finish;
            }
        }
        return match;
    }

    static RegexMatch matchFrom(icu::RegexMatcher& matcher, const MappedText& input, std::string_view text) {
        return matchFrom(matcher, text, [&](int64_t index) { return input.byteOffset(static_cast<int32_t>(index)); });
    }
};

Regex::Regex(std::string_view pattern) : Regex(pattern, Options{}) {}

Regex::Regex(std::string_view pattern, Options options) : impl_(std::make_unique<Impl>()) {
    impl_->pattern = std::string(pattern);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const MappedText source(pattern);
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source.text, flagsFor(options), parseError, status));
    if (U_FAILURE(status) || !compiled) {
        std::string where = parseError.offset >= 0 ? " at offset " + std::to_string(parseError.offset) : "";
        throwICUError("The regular expression " + impl_->pattern + " is invalid" + where, status);
    }
    impl_->compiled = std::move(compiled);
}

Regex::~Regex() = default;
Regex::Regex(const Regex& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Regex& Regex::operator=(const Regex& other) {
    if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
    return *this;
}
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::matches(std::string_view text) const {
    const MappedText input(text);
    auto matcher = impl_->matcher(input);
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = matcher->matches(status);
    if (U_FAILURE(status)) throwICUError("Unable to match the regular expression " + impl_->pattern, status);
    return matched;
}

bool Regex::contains(std::string_view text) const {
    const MappedText input(text);
    auto matcher = impl_->matcher(input);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(0, status);
    if (U_FAILURE(status)) throwICUError("Unable to match the regular expression " + impl_->pattern, status);
    return found;
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    const MappedText input(text);
    auto matcher = impl_->matcher(input);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(0, status);
    if (U_FAILURE(status)) throwICUError("Unable to match the regular expression " + impl_->pattern, status);
    if (!found) return std::nullopt;
    return Impl::matchFrom(*matcher, input, text);
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text, std::size_t fromByte) const {
    // ICU 72's look-behind reads before a matcher's region even with opaque bounds, so the
    // search runs over the rest of the text alone and its offsets move back into the whole text.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t at = static_cast<int32_t>(std::min(fromByte, text.size()));
    const int32_t requested = at;
    U8_SET_CP_START(bytes, 0, at);
    if (at != requested) U8_FWD_1(bytes, at, length);  // inside a character: from the next one
    // ICU reads the rest in place, as UTF-8, so a text searched again and again from later
    // offsets is not converted again each time.
    const auto start = static_cast<std::size_t>(at);
    const std::string_view rest = text.substr(start);
    UErrorCode status = U_ZERO_ERROR;
    UText* input = utext_openUTF8(nullptr, rest.data(), static_cast<int64_t>(rest.size()), &status);
    std::unique_ptr<UText, decltype(&utext_close)> closing(input, utext_close);
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->compiled->matcher(status));
    if (U_SUCCESS(status)) matcher->reset(input);
    const bool found = U_SUCCESS(status) && matcher->find(status);
    if (U_FAILURE(status)) throwICUError("Unable to match the regular expression " + impl_->pattern, status);
    if (!found) return std::nullopt;
    return Impl::matchFrom(*matcher, text, [&](int64_t index) { return start + static_cast<std::size_t>(index); });
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
    const MappedText input(text);
    auto matcher = impl_->matcher(input);
    std::vector<RegexMatch> matches;
    // find() steps past empty matches by itself, so the loop always ends.
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) matches.push_back(Impl::matchFrom(*matcher, input, text));
    // A search that gave up (backtracking beyond ICU's limits) is an error, not "no more matches".
    if (U_FAILURE(status)) throwICUError("Unable to match the regular expression " + impl_->pattern, status);
    return matches;
}

std::string Regex::replacingAll(std::string_view text, std::string_view replacementTemplate) const {
    const MappedText input(text);
    auto matcher = impl_->matcher(input);
    const MappedText replacement(replacementTemplate);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString replaced = matcher->replaceAll(replacement.text, status);
    if (U_FAILURE(status)) throwICUError("Unable to apply the replacement template " + std::string(replacementTemplate), status);
    std::string result;
    replaced.toUTF8String(result);
    return result;
}

const std::string& Regex::pattern() const { return impl_->pattern; }

std::string regexEscaped(std::string_view text) {
    static constexpr std::string_view special = "\\^$.|?*+()[]{}-#/&~:=!<>,";
    std::string escaped;
    escaped.reserve(text.size() * 2);
    for (char c : text) {
        if (special.find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace base

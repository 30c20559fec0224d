/*
 * Keeps an ordered list of language codes in which the first is the primary one and an empty list
 * stands for automatic selection. The constructor and select clean codes the same way, so blanks,
 * "auto" and repeats that differ only in case never enter the list. The reordering methods work on
 * that list in place, while limited builds a new selection. Decoding from JSON goes through the
 * constructor too, so stored data obeys the same rules.
 */
#include <keelbase/languages/ASRLanguageSelection.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <algorithm>
#include <set>

namespace keelbase {

namespace {

// Trimmed, with "_" written as "-": the form in which a code is kept.
std::string cleaned(std::string_view code) {
    std::string result = base::trimmed(code);
    std::replace(result.begin(), result.end(), '_', '-');
    return result;
}

bool isAutoCode(const std::string& code) { return base::lowercased(code) == "auto"; }

std::vector<std::string> normalized(const std::vector<std::string>& codes) {
    std::vector<std::string> result;
    std::set<std::string> taken;
    for (const auto& code : codes) {
        std::string candidate = cleaned(code);
        if (candidate.empty() || isAutoCode(candidate)) continue;
        // The first spelling wins: "en_US", "EN-us", "de" becomes "en-US", "de", because the set
        // holds lower-case keys while the list keeps the original case.
        if (!taken.insert(base::lowercased(candidate)).second) continue;
        result.push_back(std::move(candidate));
    }
    return result;
}

}  // namespace

ASRLanguageSelection::ASRLanguageSelection(std::vector<std::string> orderedLanguageCodes)
    : codes_(normalized(orderedLanguageCodes)) {}

const ASRLanguageSelection& ASRLanguageSelection::automatic() {
    static const ASRLanguageSelection selection{std::vector<std::string>{}};
    return selection;
}

std::optional<std::string> ASRLanguageSelection::primaryLanguageCode() const {
    if (codes_.empty()) return std::nullopt;
    return codes_.front();
}

std::vector<std::string> ASRLanguageSelection::secondaryLanguageCodes() const {
    if (codes_.size() < 2) return {};
    return {codes_.begin() + 1, codes_.end()};
}

// Choosing "auto" or a blank code empties the list, whereas a code already listed stays in its
// place rather than moving to the end.
void ASRLanguageSelection::select(std::string_view code) {
    std::string candidate = cleaned(code);
    if (candidate.empty() || isAutoCode(candidate)) {
        codes_.clear();
        return;
    }
    const std::string key = base::lowercased(candidate);
    if (std::any_of(codes_.begin(), codes_.end(), [&](const std::string& listed) { return base::lowercased(listed) == key; }))
        return;
    codes_.push_back(std::move(candidate));
}

void ASRLanguageSelection::remove(std::string_view code) {
    // Only case is levelled here, so callers pass the code in its kept form, with hyphens.
    const std::string key = base::lowercased(code);
    std::erase_if(codes_, [&](const std::string& listed) { return base::lowercased(listed) == key; });
}

void ASRLanguageSelection::makePrimary(std::string_view code) {
    const std::string key = base::lowercased(code);
    auto found = std::find_if(codes_.begin(), codes_.end(), [&](const std::string& listed) { return base::lowercased(listed) == key; });
    if (found == codes_.end()) return;
    // Rotating one element to the front keeps the order of the others: making c primary in a, b, c
    // gives c, a, b.
    std::rotate(codes_.begin(), found, found + 1);
}

void ASRLanguageSelection::move(std::string_view code, std::int64_t offset) {
    const std::string key = base::lowercased(code);
    auto found = std::find_if(codes_.begin(), codes_.end(), [&](const std::string& listed) { return base::lowercased(listed) == key; });
    if (found == codes_.end()) return;
    const auto index = static_cast<std::int64_t>(found - codes_.begin());
    const auto last = static_cast<std::int64_t>(codes_.size()) - 1;
    // Clamp before adding would overflow: an offset beyond the list only ever reaches an end.
    std::int64_t target;
    if (offset < -index) target = 0;
    else if (offset > last - index) target = last;
    else target = index + offset;
    if (target == index) return;
    std::string moved = std::move(*found);
    codes_.erase(found);
    // The target is a position in the finished list, and it is still valid after the erase because
    // it is at most the shortened size. Moving a by 1 in a, b, c leaves b, c and then gives b, a,
    // c.
    codes_.insert(codes_.begin() + target, std::move(moved));
}

ASRLanguageSelection ASRLanguageSelection::limited(const std::vector<std::string>& supportedCodes) const {
    std::set<std::string> supported;
    for (const auto& code : supportedCodes)
        if (code != "auto") supported.insert(base::lowercased(code));
    // An empty support list, or one holding just "auto", sets no restriction. When a real list
    // rejects every chosen code, the result below is empty and therefore automatic.
    if (supported.empty()) return *this;
    std::vector<std::string> kept;
    for (const auto& code : codes_)
        if (supported.contains(base::lowercased(code))) kept.push_back(code);
    return ASRLanguageSelection(std::move(kept));
}

void from_json(const base::Json& json, ASRLanguageSelection& selection) {
    auto codes = base::decodeOptionalKey<std::vector<std::string>>(json, "orderedLanguageCodes");
    selection = ASRLanguageSelection(codes.value_or(std::vector<std::string>{}));
}

}  // namespace keelbase

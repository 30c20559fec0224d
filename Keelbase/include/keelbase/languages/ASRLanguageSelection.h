#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// The recognition languages of one provider configuration, in the user's order: the first is
// the primary language; the empty list means automatic detection. The list is always
// normalised: trimmed, "_" written as "-", no empty codes, no "auto", and of codes that differ
// only in letter case just the first, in its own letter case.
class ASRLanguageSelection {
public:
    ASRLanguageSelection() = default;  // automatic
    explicit ASRLanguageSelection(std::vector<std::string> orderedLanguageCodes);

    static const ASRLanguageSelection& automatic();

    const std::vector<std::string>& orderedLanguageCodes() const { return codes_; }
    bool isAutomatic() const { return codes_.empty(); }
    std::optional<std::string> primaryLanguageCode() const;
    std::vector<std::string> secondaryLanguageCodes() const;

    // Appends a code, or switches to automatic for an empty code or "auto".
    void select(std::string_view code);
    // These match the argument against the listed codes ignoring letter case, as given.
    void remove(std::string_view code);
    void makePrimary(std::string_view code);
    void move(std::string_view code, std::int64_t offset);

    // Keeps only the selected codes that the supported list names; an empty supported list
    // (or one holding only "auto") leaves the selection as it is.
    ASRLanguageSelection limited(const std::vector<std::string>& supportedCodes) const;

    friend bool operator==(const ASRLanguageSelection&, const ASRLanguageSelection&) = default;

private:
    friend struct base::Fields<ASRLanguageSelection>;
    std::vector<std::string> codes_;
};

// A missing list reads as automatic, and every list read is normalised.
void from_json(const base::Json& json, ASRLanguageSelection& selection);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::ASRLanguageSelection> {
    static constexpr std::tuple list{Field{"orderedLanguageCodes", &keelbase::ASRLanguageSelection::codes_}};
};

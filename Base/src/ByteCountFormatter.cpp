#include <base/ByteCountFormatter.h>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <array>
#include <mutex>
#include <optional>

namespace base {
namespace {

struct SeparatorState {
    std::mutex mutex;
    std::string localeName;  // "" = the process default locale
    std::optional<std::string> separator;
};

SeparatorState& separatorState() {
    static SeparatorState state;
    return state;
}

std::string decimalSeparator() {
    auto& state = separatorState();
    std::lock_guard lock(state.mutex);
    if (!state.separator) {
        icu::Locale locale = state.localeName.empty() ? icu::Locale::getDefault() : icu::Locale(state.localeName.c_str());
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(locale, status);
        std::string separator;
        if (U_SUCCESS(status)) symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
        state.separator = separator.empty() ? std::string(".") : separator;
    }
    return *state.separator;
}

constexpr std::array<const char*, 4> fileUnits = {"kB", "MB", "GB", "TB"};
constexpr std::array<const char*, 4> memoryUnits = {"KB", "MB", "GB", "TB"};

// Decimals shown for each unit above bytes: none for the first, one for MB, two from GB.
constexpr std::array<int, 4> unitDecimals = {0, 1, 2, 2};

}  // namespace

std::string formatByteCount(std::int64_t bytes, ByteCountStyle style) {
    const bool negative = bytes < 0;
    // The magnitude of the most negative count does not fit in int64, so work unsigned.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    const std::string sign = negative ? "-" : "";
    const std::uint64_t base = style == ByteCountStyle::file ? 1000 : 1024;
    const auto& units = style == ByteCountStyle::file ? fileUnits : memoryUnits;

    if (magnitude < base) return sign + std::to_string(magnitude) + (magnitude == 1 ? " byte" : " bytes");

    std::size_t unit = 0;
    std::uint64_t scale = base;
    while (unit + 1 < units.size() && magnitude / scale >= base) {
        scale *= base;
        ++unit;
    }
    // Rounds half up in exact integers (1.005 TB is "1.01 TB"); rounding may carry the value up
    // to a whole next unit (999.96 kB is "1 MB").
    std::uint64_t scaled = 0;
    std::uint64_t factor = 1;
    for (;;) {
        factor = 1;
        for (int i = 0; i < unitDecimals[unit]; ++i) factor *= 10;
        const std::uint64_t whole = magnitude / scale;
        const std::uint64_t rest = magnitude % scale;
        scaled = whole * factor + (rest * factor * 2 + scale) / (scale * 2);
        if (unit + 1 < units.size() && scaled >= base * factor) {
            scale *= base;
            ++unit;
            continue;
        }
        break;
    }

    std::string text = sign + std::to_string(scaled / factor);
    std::string fraction = std::to_string(scaled % factor);
    if (factor > 1) {
        fraction.insert(0, std::to_string(factor).size() - 1 - fraction.size(), '0');
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        if (!fraction.empty()) text += decimalSeparator() + fraction;
    }
    return text + " " + units[unit];
}

void setByteCountLocale(const std::string& localeName) {
    auto& state = separatorState();
    std::lock_guard lock(state.mutex);
    state.localeName = localeName;
    state.separator.reset();
}

}  // namespace base

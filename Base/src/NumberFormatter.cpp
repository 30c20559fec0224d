#include <base/NumberFormatter.h>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <mutex>

namespace base {
namespace {

struct NumberLocaleState {
    std::mutex mutex;
    std::string localeName;  // "" = the process default locale
};

NumberLocaleState& numberLocaleState() {
    static NumberLocaleState state;
    return state;
}

icu::Locale numberLocale() {
    auto& state = numberLocaleState();
    std::lock_guard lock(state.mutex);
    return state.localeName.empty() ? icu::Locale::getDefault() : icu::Locale(state.localeName.c_str());
}

}  // namespace

std::string formatInteger(std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = icu::number::NumberFormatter::withLocale(numberLocale()).formatInt(value, status);
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return std::to_string(value);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

void setNumberFormatLocale(const std::string& localeName) {
    auto& state = numberLocaleState();
    std::lock_guard lock(state.mutex);
    state.localeName = localeName;
}

}  // namespace base

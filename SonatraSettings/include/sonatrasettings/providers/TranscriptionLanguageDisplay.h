#pragma once

#include <string>
#include <string_view>

namespace sonatrasettings {

// The names of recognition languages as the settings show them.
namespace TranscriptionLanguageDisplay {

// The name of `code` in `locale` (an ICU locale id such as "de" or "pt_BR"): "auto" is the
// automatic-detection entry; other codes are named as locales, then in English, then as a bare
// language; a code no lookup names comes back upper-cased, "_" written as "-".
std::string title(std::string_view code, std::string_view locale);

// The process locale as an ICU locale id, the default of the views' locale.
std::string processLocale();

}  // namespace TranscriptionLanguageDisplay

}  // namespace sonatrasettings

#pragma once

#include <QString>

#include <string_view>

namespace platform::ui {

// Our text, UTF-8, as Qt's.
inline QString qText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace platform::ui

#include <mireluneoverlays/console/AutomationVisibleText.h>

#include <QList>
#include <QString>

#include <cstdio>

namespace mireluneoverlays {

namespace {

bool isDeceptive(char32_t c) {
    if (c == '\t' || c == '\n' || c == '\r') return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return true;
    return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

}  // namespace

std::string visiblyEscaped(std::string_view text) {
    QString shown;
    shown.reserve(qsizetype(text.size()));
    for (const char32_t c : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
        if (isDeceptive(c)) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u{%04X}", unsigned(c));
            shown += QLatin1StringView(escape);
        } else {
            shown += QString::fromUcs4(&c, 1);
        }
    }
    return shown.toStdString();
}

}  // namespace mireluneoverlays

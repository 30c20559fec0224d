#pragma once

#include <QIcon>

#include <string>

namespace platform::ui {

// The icon the desktop shows for an application's desktop entry at `path`: its Icon key as a
// theme name or as an absolute file. An entry that cannot be read, names no icon, names another
// path or an icon that cannot be found gives the theme's "application-x-executable", else the
// kit's generic application drawing. Main thread.
QIcon fileIcon(const std::string& path);

}  // namespace platform::ui

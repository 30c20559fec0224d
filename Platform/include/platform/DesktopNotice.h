#pragma once

#include <string>

namespace platform {

// Tells the person at the desktop something they must see: the line goes to the log
// ("Mirelune: <message>") at once, and the message to the desktop's notification service
// (org.freedesktop.Notifications on the session bus) from the Qt main thread's event loop,
// without waiting for an answer. Where no service answers, the log line is all. Any thread;
// each caller says each notice once.
void showDesktopNotice(const std::string& message);

}  // namespace platform

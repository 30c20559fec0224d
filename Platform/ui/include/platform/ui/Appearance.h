#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Notifier;

enum class ColorScheme { light, dark };

// The desktop's reduce-motion switch: the XSETTINGS value "Gtk/EnableAnimations" of the running
// settings manager, where 0 means reduce. Off when no manager runs or no display is open.
bool reduceMotion();
// Replaces what reduceMotion() answers (none: the desktop's answer again); tests use it.
void setReduceMotionOverride(std::optional<bool> reduce);

// The desktop's light or dark preference: the freedesktop settings portal's
// "org.freedesktop.appearance" "color-scheme" on the session bus, where 1 means dark; without a
// portal (or with no preference), what the application palette's window colour shows. Read
// afresh on every call. Main thread.
ColorScheme systemColorScheme();
// Signals after the portal announces a new colour scheme, and after the override changes.
Notifier& systemColorSchemeChanges();
// Replaces what systemColorScheme() answers (none: the desktop's answer again) and signals.
void setSystemColorSchemeOverride(std::optional<ColorScheme> scheme);

// A text of the program's main string table ("Mirelune"), with each %@ and %lld filled in
// argument order (a count given as its decimal text). Without an entry the key itself is the
// format.
std::string localized(std::string_view key, const std::vector<std::string>& arguments = {});

}  // namespace platform::ui

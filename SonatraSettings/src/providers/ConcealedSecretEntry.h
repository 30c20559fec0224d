#pragma once

#include <functional>

class QLineEdit;

namespace sonatrasettings {

// Makes `entry` typed over, not into, while it shows a stored secret concealed (the providers
// page's mask, or a stored key behind password dots), as a password field is: the first edit
// replaces the whole text, so the entry then holds exactly what the person types and never the
// concealed value around it. An edit is a typed character, Backspace or Delete, a paste or cut
// from the keys, the context menu or a middle click, a drop, or an input method's text;
// `conceals` is asked at each.
// Main thread.
void typeOverConcealedSecret(QLineEdit& entry, std::function<bool()> conceals);

}  // namespace sonatrasettings

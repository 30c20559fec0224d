#pragma once

class QCoreApplication;

namespace platform::ui {

// Qt writes the Meta modifier of a key sequence as "Meta"; this desktop's keyboards and settings,
// and the program's own shortcut fields, call that key Super. Makes Qt name it so wherever it
// shows a key sequence to a person (the shortcut column of menus). A second call changes nothing.
void nameMetaKeySuper(QCoreApplication& application);

}  // namespace platform::ui

// What outside libraries allocate once and keep until the process ends, which the leak checker of
// the sanitizer tree would report after every test that reaches them: fontconfig's configuration
// (any test that lays out text); the accessibility library's bus connection, object cache and GLib
// types; what GIO leaves for a later turn of a keychain thread's loop after an answered prompt,
// which that thread's last call never gives it; and what Qt's X11 plug-in drops each time it sets
// the slave pointer up again, on every device change of the server (a compositor's seat gaining
// its keyboard, then its pointer).
// LeakSanitizer asks the program for these; other builds never call the function.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libatspi.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
           "leak:QXcbConnection::xi2SetupSlavePointerDevice\n";
}

// The accessibility library keeps its bus connection, object cache and GLib types for the whole
// process; they are not leaks of ours. Qt's X11 plugin sets a slave pointer up again on every
// device change of the server (a compositor's seat gaining its keyboard, then its pointer) and
// drops the objects of the previous setup.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libatspi.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n"
           "leak:QXcbConnection::xi2SetupSlavePointerDevice\n";
}

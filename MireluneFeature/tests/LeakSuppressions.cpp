// The accessibility library keeps its bus connection, object cache and GLib types for the whole
// process; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libatspi.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n";
}

// What GLib keeps of the program's own work and never frees, which the leak checker of the
// sanitizer tree would report when the program ends: the keyring's prompt (creating the default
// keyring, unlocking it) makes its D-Bus proxy on the temporary main context of a synchronous
// keyring call, and GIO frees the proxy's signal subscription on a later turn of that context,
// which the call has left and nobody turns again. The checker's fast unwinding stops inside GLib,
// which keeps no frame pointers, so only the library can be named, as for the tests.
// LeakSanitizer asks the program for these; other builds never call the function.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }

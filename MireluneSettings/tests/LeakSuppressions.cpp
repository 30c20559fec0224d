// Fontconfig keeps its configuration for the life of the process and never frees it, which the
// leak checker of the sanitizer tree reports after every test that lays out text. LSan asks the
// program for these suppressions; other builds never call the function.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The leak-checking tree's program never unmaps a library. Qt unloads its GL integration as the
// application ends, and with it Mesa's GLX driver, whose globals still hold what it allocated; the
// leak checker runs after that, finds those blocks unreferenced and reports them from a module
// that is gone, so no suppression can name them. Kept mapped, they are still reachable, as in
// any process that ends without unloading.
extern "C" int dlclose(void* handle);
extern "C" int dlclose(void*) { return 0; }

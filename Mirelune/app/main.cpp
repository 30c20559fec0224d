#include <mirelune/MireluneApp.h>

#include <cstdio>
#include <cstdlib>

// The remote's services are never torn down, and their threads still take D-Bus and timer events
// when the application returns: the process ends here, with its output flushed, instead of
// running Qt's static destructors underneath them.
int main(int argc, char** argv) {
    const int status = mirelune::runMireluneApplication(argc, argv);
    std::fflush(nullptr);
    std::_Exit(status);
}

#include <mirelune/MireluneApp.h>

int main(int argc, char** argv) { return mirelune::runMireluneApplication(argc, argv); }

#include <sonatra/engines/packages/EnginePackages.h>

#ifdef MIRELUNE_LIBWHISPER
#include "LibWhisperPackage.h"
#endif

namespace sonatra {

// Of the packages, only the Whisper engine exists on this system, and only in the builds that
// ship whisper.cpp.
EnginePackages EnginePackages::process() {
    EnginePackages packages;
#ifdef MIRELUNE_LIBWHISPER
    packages.coreWhisper = std::make_shared<LibWhisperPackage>();
#endif
    return packages;
}

}  // namespace sonatra

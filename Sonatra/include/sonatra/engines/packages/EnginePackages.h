#pragma once

#include <sonatra/engines/packages/CantorelPackage.h>
#include <sonatra/engines/packages/CoreWhisperPackage.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>
#include <sonatra/engines/packages/VoxtralPackage.h>

#include <memory>

namespace sonatra {

// The engine packages installed in this process; a null member is a package that is not there.
struct EnginePackages {
    std::shared_ptr<MLXSpeechPackage> mlx;
    std::shared_ptr<VoxtralPackage> voxtral;
    std::shared_ptr<CoreWhisperPackage> coreWhisper;
    std::shared_ptr<CantorelPackage> cantorel;

    // The process's set. No such package exists on Linux, so it is empty.
    static EnginePackages process();
};

}  // namespace sonatra

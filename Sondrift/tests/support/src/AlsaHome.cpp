#include <sondrift/testing/AlsaHome.h>

#include <sondrift/MireluneAudioIdentity.h>

#include <base/Resources.h>

#include <fstream>
#include <stdexcept>

namespace sondrift::testing {

namespace fs = std::filesystem;

void writeAlsaHome(const fs::path& configHome, const fs::path& ring) {
    const auto bundle = base::Resources::path("Sondrift", MireluneAudioIdentity::bundledDriverResourceName);
    if (!bundle) throw std::runtime_error("the plug-in bundle is not built");
    const fs::path definition = *bundle / fs::path(MireluneAudioIdentity::installPath).filename();
    const fs::path module = *bundle / fs::path(MireluneAudioIdentity::modulePath).filename();
    fs::create_directories(configHome / "alsa");
    std::ofstream asoundrc(configHome / "alsa" / "asoundrc");
    asoundrc << "pcm_type.mirelune { lib \"" << module.string() << "\" }\n"
             << std::ifstream(definition).rdbuf() << "\n"
             << "pcm.mirelune_raw.ring \"" << ring.string() << "\"\n"
             << "pcm.mirelune_raw.log \"" << (configHome / "mirelune.log").string() << "\"\n";
}


}  // namespace sondrift::testing

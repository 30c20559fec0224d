#pragma once

#include <sondrift/MireluneAudioIdentity.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sondrift {

// Installs the virtual microphone: the ALSA plug-in module, its `pcm.mirelune` definition and
// the PulseAudio and PipeWire drop-ins that make the PCM a source of the sound server, which the
// application carries as its resource "MireluneAudio", copied owned by root with mode 0644 in
// one run with administrator rights (platform::PrivilegedRunner) of the program's installer
// command, which installs nothing unless every file is the one this build made. ALSA loads the
// module when a program opens the PCM; the running sound server is asked to add the source at once.
class AudioDriverInstaller {
public:
    // Whether the running session's sound server shows the source after the install.
    enum class SessionSource {
        shown,
        // The server would not add it now; it reads the drop-in when the user logs in again.
        afterLogIn,
        // No PulseAudio or PipeWire answers; programs that open ALSA devices still see the PCM.
        noSoundServer,
    };

    static constexpr std::string_view installPath = MireluneAudioIdentity::installPath;

    // Installs under the file-system root, from the application's resources.
    static AudioDriverInstaller& shared();

    // `destinationRoot` is prefixed to both installed paths; `bundleFolder` holds the two files
    // (by default the resource "MireluneAudio").
    explicit AudioDriverInstaller(std::filesystem::path destinationRoot = "/",
                                  std::optional<std::filesystem::path> bundleFolder = std::nullopt);

    bool isInstalled() const;
    // Runs the privileged copy, then the session step, off the calling thread. Throws base::Error of domain "Mirelune":
    // code 404 when the bundle or the installer command is missing, else the command's exit
    // status with its reason; a runner that cannot be launched throws its own error.
    QCoro::Task<SessionSource> install() const;

    // The privileged command: "mirelune-microphone-installer" in the program's libexec folder
    // (<program>/../libexec/mirelune) and the bundle folder. A destination root other than "/"
    // needs the installer's test build (platform::installerCommandLine).
    std::vector<std::string> installCommand(const std::filesystem::path& bundleFolder) const;

private:
    std::filesystem::path destinationRoot_;
    std::optional<std::filesystem::path> bundleFolder_;
};

}  // namespace sondrift

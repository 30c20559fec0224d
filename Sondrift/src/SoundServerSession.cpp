#include "SoundServerSession.h"

#include <base/FileContents.h>

#include <QProcess>
#include <QStringList>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace sondrift {
namespace {

namespace fs = std::filesystem;
using SessionSource = AudioDriverInstaller::SessionSource;

// The standard output of a tool that ended with status 0 within a few seconds.
std::optional<std::string> toolOutput(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished(1000);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return tool.readAllStandardOutput().toStdString();
}

std::string fileText(const fs::path& path) {
    return base::readTextFileIfReadable(path).value_or("");
}

// The words after `load-module` in the PulseAudio drop-in. pactl joins them with spaces again,
// so an escaped space inside a value survives the split.
QStringList loadModuleArguments(const fs::path& dropIn) {
    std::istringstream lines(fileText(dropIn));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("load-module ")) continue;
        return QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
    }
    return {};
}

// The node's properties in the PipeWire drop-in: the braces after `args =`, kept after pw-cli
// disconnects so that the node lives as long as the server.
std::optional<std::string> nodeProperties(const fs::path& dropIn) {
    const std::string text = fileText(dropIn);
    const auto open = text.find('{', text.find("args"));
    const auto close = text.find('}', open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    return text.substr(open, close - open) + " object.linger = true }";
}

SessionSource addToPulseAudio(const fs::path& bundleFolder) {
    const auto sources = toolOutput("pactl", {"list", "short", "sources"});
    if (sources && sources->find(std::string(MireluneAudioIdentity::sourceName) + "\t") != std::string::npos) return SessionSource::shown;
    const QStringList arguments = loadModuleArguments(bundleFolder / fs::path(MireluneAudioIdentity::pulseAudioDropInPath).filename());
    if (arguments.isEmpty() || !toolOutput("pactl", arguments)) return SessionSource::afterLogIn;
    return SessionSource::shown;
}

SessionSource addToPipeWire(const fs::path& bundleFolder) {
    const auto nodes = toolOutput("pw-cli", {"ls", "Node"});
    if (!nodes) return SessionSource::afterLogIn;
    if (nodes->find("node.name = \"" + std::string(MireluneAudioIdentity::sourceName) + "\"") != std::string::npos) return SessionSource::shown;
    const auto properties = nodeProperties(bundleFolder / fs::path(MireluneAudioIdentity::pipeWireDropInPath).filename());
    // pw-cli reports a refused command on its output and still ends with status 0.
    const auto created = properties ? toolOutput("pw-cli", {"create-node", "adapter", QString::fromStdString(*properties)}) : std::nullopt;
    if (!created || created->find("Error") != std::string::npos) return SessionSource::afterLogIn;
    return SessionSource::shown;
}

}  // namespace

SessionSource addSourceToRunningSession(const fs::path& bundleFolder) {
    const auto info = toolOutput("pactl", {"info"});
    if (!info) return SessionSource::noSoundServer;
    // PipeWire's PulseAudio service names itself "PulseAudio (on PipeWire x.y.z)".
    if (info->find("on PipeWire") != std::string::npos) return addToPipeWire(bundleFolder);
    if (info->find("Server Name: pulseaudio") != std::string::npos) return addToPulseAudio(bundleFolder);
    return SessionSource::noSoundServer;
}

}  // namespace sondrift

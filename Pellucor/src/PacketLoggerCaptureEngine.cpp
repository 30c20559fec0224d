#include "PacketLoggerCaptureEngine.h"

#include <pellucor/PacketLoggerPayloadTests.h>

#include <base/Error.h>
#include <base/Text.h>
#include <base/Utf8.h>

namespace pellucor {

namespace Tests = PacketLoggerPayloadTests;
using CaptureEngine = PacketLoggerCaptureService::Engine;

namespace {

const QStringList toolArguments = {"convert", "-s", "-f", "nhdr"};

}  // namespace

CaptureEngine::Engine(const PacketLoggerCaptureService& owner, PacketLoggerSystem system) : owner_(owner), system_(std::move(system)) {}

CaptureEngine::~Engine() { stopCaptureProcesses(); }

bool CaptureEngine::isRunning() const { return process_ && process_->state() == QProcess::Running; }

void CaptureEngine::startCaptureOnQueue(std::optional<std::string> remoteAddress, std::optional<std::string> packetLoggerPath) {
    if (isRunning()) {
        status_ = "PacketLogger capture is already running";
        publish();
        return;
    }
    if (!packetLoggerPath) {
        if (!isRuntimeInstalled(system_)) {
            try {
                installRuntime(system_);
            } catch (const base::Error&) {
                // No runtime to unpack: the other places may still hold a tool.
            }
        }
        if (auto found = findPacketLoggerPath(system_)) packetLoggerPath = found->string();
    }
    if (!packetLoggerPath) {
        status_ = "PacketLogger not found. Use Setup Assistant to install the PacketLogger helper, or set PACKETLOGGER_PATH to a "
                  "PacketLogger program.";
        publish();
        return;
    }
    if (!remoteAddress) remoteAddress = detectConnectedSiriRemoteAddress(system_);

    remoteAddress_ = remoteAddress;
    packetLoggerPath_ = packetLoggerPath;
    // A known address filters the capture: notifications of other nearby devices that happen to
    // hold the remote's marker bytes must not become button presses.
    parser_ = PacketLoggerLineParser{remoteAddress};
    reportParser_ = SiriRemoteReportParser();
    output_.reset();
    resetCounters();

    try {
        if (system_.effectiveUserID == 0) {
            launch({*packetLoggerPath, toolArguments});
            status_ = runningText();
        } else {
            startPrivilegedPacketLogger(*packetLoggerPath);
        }
    } catch (const std::exception& error) {
        stopCaptureProcesses();
        status_ = std::string("Could not start PacketLogger: ") + error.what();
    }
    publish();
}

void CaptureEngine::startPrivilegedPacketLogger(const std::string&) {
    if (!isPrivilegedHelperInstalled(system_)) {
        status_ = "Installing privileged helper tool (requires administrator password)...";
        publish();
        installPrivilegedHelper(system_);
    }
    launch({system_.helperInstallPath().string(), QStringList{QString::fromStdString(system_.helperToolPath().string())} + toolArguments});
    status_ = runningText() + " using privileged helper";
}

std::string CaptureEngine::runningText() const {
    return remoteAddress_ ? "PacketLogger capture running; detected remote " + *remoteAddress_
                          : "PacketLogger capture running for all remotes";
}

void CaptureEngine::launch(const Launch& launch) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment;
    for (const auto& [name, value] : system_.environment) environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process->setProcessEnvironment(environment);
    process->setProgram(QString::fromStdString(launch.program));
    process->setArguments(launch.arguments);
    QProcess* raw = process.get();
    QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, [this, raw] { handleOutputData(raw->readAllStandardOutput()); });
    QObject::connect(raw, &QProcess::readyReadStandardError, raw, [this, raw] { handleErrorData(raw->readAllStandardError()); });
    process->start();
    if (!process->waitForStarted()) throw base::Error("Mirelune", 1, process->errorString().toStdString());
    QObject::connect(raw, &QProcess::finished, raw, [this](int exitCode, QProcess::ExitStatus) { handleTermination(exitCode); });
    process_ = std::move(process);
}

void CaptureEngine::stopCaptureProcesses() {
    if (!process_) return;
    QObject::disconnect(process_.get(), nullptr, nullptr, nullptr);
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(2000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    process_.reset();
}

void CaptureEngine::stopCaptureOnQueue() {
    stopCaptureProcesses();
    output_.reset();
    isCollectingPacketLoggerVoice_ = false;
    resetCounters();
    status_ = "PacketLogger capture stopped";
    publish();
}

void CaptureEngine::resetCounters() {
    isCollectingPacketLoggerVoice_ = false;
    parsedPacketCount_ = acceptedPacketCount_ = acceptedVoiceLikePacketCount_ = emittedEventCount_ = 0;
    lastAcceptedPayloadPreview_.reset();
}

void CaptureEngine::handleOutputData(const QByteArray& data) {
    if (data.isEmpty()) return;
    for (const std::string& line : output_.append(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))))
        ingest(line);
}

void CaptureEngine::handleErrorData(const QByteArray& data) {
    if (data.isEmpty() || !base::isValidUtf8(std::string_view(data.constData(), static_cast<std::size_t>(data.size())))) return;
    std::string text = base::trimmed(data.toStdString());
    if (text.empty()) return;
    status_ = "PacketLogger: " + text;
    publish();
}

void CaptureEngine::handleTermination(int exitCode) {
    // Output still in the pipe belongs to the capture.
    handleOutputData(process_->readAllStandardOutput());
    process_.release()->deleteLater();
    status_ = exitCode == 0 ? "PacketLogger capture ended"
                            : "PacketLogger stopped with exit code " + std::to_string(exitCode) +
                                  ". Administrator approval may have been cancelled or PacketLogger could not start.";
    publish();
}

void CaptureEngine::ingest(const std::string& line) {
    std::optional<PellucorPacket> packet = parser_.parseLine(line);
    if (!packet) {
        std::string trimmedLine = base::trimmed(line);
        if (base::lowercased(trimmedLine).find("error:") != std::string::npos) {
            status_ = "PacketLogger: " + trimmedLine;
            publish();
        }
        return;
    }
    ++parsedPacketCount_;
    const std::vector<std::uint8_t>& p = packet->payload;
    if (!Tests::isAccepted(p, isCollectingPacketLoggerVoice_)) return;
    ++acceptedPacketCount_;
    if (Tests::isVoiceLike(p)) ++acceptedVoiceLikePacketCount_;
    lastAcceptedPayloadPreview_ = Tests::payloadPreview(p);
    std::vector<PellucorEvent> events = reportParser_.ingestPayload(p);
    emittedEventCount_ += static_cast<std::int64_t>(events.size());
    updateVoiceCollection(events);
    if (owner_.onRawPayload) owner_.onRawPayload(p);
    if (!events.empty() && owner_.onTransportEvents) owner_.onTransportEvents(events);
}

void CaptureEngine::updateVoiceCollection(const std::vector<PellucorEvent>& events) {
    for (const PellucorEvent& event : events) {
        if (event.is<PellucorEvent::VoiceSessionStarted>()) isCollectingPacketLoggerVoice_ = true;
        if (event.is<PellucorEvent::VoiceSessionEnded>()) isCollectingPacketLoggerVoice_ = false;
        if (const auto* button = event.as<RemoteButtonEvent>(); button && button->command == keelbase::RemoteCommand::microphoneHold)
            isCollectingPacketLoggerVoice_ = button->phase == RemoteButtonPhase::pressed;
    }
}

PacketLoggerCaptureSnapshot CaptureEngine::snapshot() const {
    return {status_,           isRunning(),           remoteAddress_,
            packetLoggerPath_, parsedPacketCount_,    acceptedPacketCount_,
            acceptedVoiceLikePacketCount_, emittedEventCount_, lastAcceptedPayloadPreview_};
}

void CaptureEngine::publish() {
    if (owner_.onSnapshotChanged) owner_.onSnapshotChanged(snapshot());
}

}  // namespace pellucor

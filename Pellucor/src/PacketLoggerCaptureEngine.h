#pragma once

#include <pellucor/PacketLoggerCaptureService.h>
#include <pellucor/PacketLoggerLineParser.h>
#include <pellucor/PacketLoggerOutputLines.h>
#include <pellucor/SiriRemoteReportParser.h>

#include <QProcess>

#include <memory>

namespace pellucor {

// The capture's state and logic; lives and runs only on the service's queue.
class PacketLoggerCaptureService::Engine final {
public:
    Engine(const PacketLoggerCaptureService& owner, PacketLoggerSystem system);
    ~Engine();

    void startCaptureOnQueue(std::optional<std::string> remoteAddress, std::optional<std::string> packetLoggerPath);
    void stopCaptureOnQueue();

private:
    struct Launch {
        std::string program;
        QStringList arguments;
    };

    bool isRunning() const;
    void launch(const Launch& launch);
    void startPrivilegedPacketLogger(const std::string& path);
    std::string runningText() const;
    void stopCaptureProcesses();
    void handleOutputData(const QByteArray& data);
    void handleErrorData(const QByteArray& data);
    void handleTermination(int exitCode);
    void ingest(const std::string& line);
    void updateVoiceCollection(const std::vector<PellucorEvent>& events);
    void resetCounters();
    PacketLoggerCaptureSnapshot snapshot() const;
    void publish();

    const PacketLoggerCaptureService& owner_;
    const PacketLoggerSystem system_;
    std::unique_ptr<QProcess> process_;
    PacketLoggerOutputLines output_;
    PacketLoggerLineParser parser_;
    SiriRemoteReportParser reportParser_;
    bool isCollectingPacketLoggerVoice_ = false;
    std::string status_ = "PacketLogger idle";
    std::optional<std::string> remoteAddress_;
    std::optional<std::string> packetLoggerPath_;
    std::int64_t parsedPacketCount_ = 0;
    std::int64_t acceptedPacketCount_ = 0;
    std::int64_t acceptedVoiceLikePacketCount_ = 0;
    std::int64_t emittedEventCount_ = 0;
    std::optional<std::string> lastAcceptedPayloadPreview_;
};

}  // namespace pellucor

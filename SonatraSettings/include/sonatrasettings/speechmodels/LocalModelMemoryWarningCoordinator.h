#pragma once

#include <keelbase/models/LocalModelMemoryAssessment.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace sonatrasettings {

// Asks the user before a local speech model that may not fit in memory becomes active. A
// request with enough memory, or without figures, passes at once; otherwise it waits for the
// alert's answer. At most one request waits: a newer one answers the older false. Each page
// owns one, shared with the tasks it starts. Main thread.
class LocalModelMemoryWarningCoordinator final : public QObject {
    Q_OBJECT

public:
    struct Warning {
        base::UUID id;
        std::string modelName;
        keelbase::LocalModelMemoryAssessment assessment;
        friend bool operator==(const Warning&, const Warning&) = default;
    };

    LocalModelMemoryWarningCoordinator() = default;
    // A request still waiting is answered false, so no caller stays suspended.
    ~LocalModelMemoryWarningCoordinator() override;

    // The warning on screen; none while no request waits.
    const std::optional<Warning>& warning() const { return warning_; }

    // True when the caller may go on.
    QCoro::Task<bool> shouldProceed(std::string modelName, std::optional<keelbase::LocalModelMemoryAssessment> assessment);
    // The alert's answer to the waiting request; with none waiting it only clears the warning.
    void resolve(bool value);

Q_SIGNALS:
    void warningChanged();

private:
    struct Waiter;
    struct Awaiter;
    std::optional<Warning> warning_;
    std::shared_ptr<Waiter> continuation_;
};

}  // namespace sonatrasettings

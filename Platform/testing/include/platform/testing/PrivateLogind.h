#pragma once

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace platform::testing {

// python-dbusmock's logind template on the private system bus that PrivateBluez uses (one bus per
// test process: make it before the process's first D-Bus use), with the session "auto" added,
// whose Lock answers after `lockAnswerDelaySeconds`. Throws std::runtime_error when a peer cannot
// start.
class PrivateLogind {
public:
    explicit PrivateLogind(double lockAnswerDelaySeconds = 0);
    ~PrivateLogind();
    PrivateLogind(const PrivateLogind&) = delete;
    PrivateLogind& operator=(const PrivateLogind&) = delete;

    // The calls the manager object, and the "auto" session object, received so far, as
    // PrivateBluez::calls writes them ("Suspend true", "Lock").
    std::vector<std::string> managerCalls() const;
    std::vector<std::string> sessionCalls() const;

private:
    std::unique_ptr<QProcess> logind_;
};

}  // namespace platform::testing

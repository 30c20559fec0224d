#pragma once

#include <string>
#include <vector>

namespace mirelune {

// Modal alerts of the shell. Main thread.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // A warning with the buttons in order; the index of the button chosen (-1: none).
    virtual int runWarning(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) = 0;
    virtual void showInformation(const std::string& title, const std::string& message) = 0;

    // The program's: message boxes, unless a test installed another.
    static AlertPresenter& shared();
    static void setShared(AlertPresenter* presenter);
};

}  // namespace mirelune

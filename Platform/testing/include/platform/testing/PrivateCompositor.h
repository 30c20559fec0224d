#pragma once

#include <memory>

class QProcess;

namespace platform::testing {

// A compositing manager (xcompmgr, without shadows) on the DISPLAY of the scope, for the tests of
// how windows look with and without one. Returns once it owns _NET_WM_CM_S0, and ends it at the
// end of the scope once that selection is free again. Throws std::runtime_error when it cannot
// start.
class PrivateCompositor {
public:
    PrivateCompositor();
    ~PrivateCompositor();
    PrivateCompositor(const PrivateCompositor&) = delete;
    PrivateCompositor& operator=(const PrivateCompositor&) = delete;

private:
    std::unique_ptr<QProcess> manager_;
};

}  // namespace platform::testing

/*
 * Keeps xcompmgr running on the current X display for as long as the object lives. The constructor
 * returns once a compositing manager owns the screen's selection, and the destructor waits for
 * that ownership to end, so that what runs next does not see a leftover owner.
 */
#include <platform/testing/PrivateCompositor.h>

#include <platform/testing/PeerLog.h>

#include <platform/testing/PrivateXServer.h>

#include <QProcess>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

namespace {

// Whether a compositing manager owns screen 0's selection, asked on a connection of its own.
bool compositorRuns() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        // The length sent with the name leaves out the terminating null, hence the minus one.
        constexpr char name[] = "_NET_WM_CM_S0";
        auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        auto* owner = atom ? xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr) : nullptr;
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
    }
    // XCB hands back a connection object even when connecting failed, and that one has to be
    // released too.
    xcb_disconnect(connection);
    return owned;
}

}  // namespace

PrivateCompositor::PrivateCompositor() : manager_(std::make_unique<QProcess>()) {
    logPeerOutput(*manager_, "xcompmgr");
    manager_->start("xcompmgr", {});
    if (!manager_->waitForStarted(30000))
        throw std::runtime_error("xcompmgr cannot start (scripts/install-deps installs it): " + manager_->errorString().toStdString());
    // A started process may not have claimed the screen yet, so the selection is polled.
    if (!eventually(compositorRuns, std::chrono::seconds(30))) throw std::runtime_error("xcompmgr took no screen");
}

PrivateCompositor::~PrivateCompositor() {
    stopProcess(*manager_);
    eventually([] { return !compositorRuns(); }, std::chrono::seconds(30));
}

}  // namespace platform::testing

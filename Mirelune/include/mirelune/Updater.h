#pragma once

#include <memory>
#include <string>

namespace mirelune {

// A found update, as the updater describes it.
struct UpdateItem {
    std::string displayVersion;
    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

// What the updater tells the program. Main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual void didFindValidUpdate(const UpdateItem& item) = 0;
    virtual void didNotFindUpdate() = 0;
    virtual void didNotFindUpdate(const std::string& error) = 0;
    virtual bool supportsGentleScheduledUpdateReminders() const = 0;
    // Whether the updater's own interface should show a scheduled update.
    virtual bool shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool immediateFocus) = 0;
    virtual void didGiveUserAttentionToUpdate(const UpdateItem& item) = 0;
};

// The program's software updater: started at once, probed in the background, and asked by the
// user. Main thread.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void start() = 0;
    // Answers through the delegate only; shows nothing.
    virtual void checkForUpdateInformation() = 0;
    // Shows the updater's own interface.
    virtual void checkForUpdates() = 0;
};

// No updater exists here: the package manager updates an installed program, git and scripts/run
// a checkout's build. A background check answers "no update found" on the next turn of the event
// loop; a user's check tells, in an information box, which version is installed, where, and how
// to update it, then answers the same.
std::unique_ptr<Updater> makeSystemUpdater(UpdaterDelegate& delegate);

}  // namespace mirelune

#pragma once

#include <platform/Work.h>

namespace platform {

// Queues `work` to the main thread's event loop unless no application takes work: none was made
// yet, or its destruction has begun (threads ending late at exit post into a loop that will not
// run again); false then, the work dropped. postToMainThread drops work the same way once the
// application has begun to go, and throws only when none was ever made. Any thread.
bool tryPostToMainThread(Work work);

}  // namespace platform

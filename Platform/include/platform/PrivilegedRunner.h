#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// How a privileged command ended. `standardError` holds the bytes as the command wrote them.
struct PrivilegedRunResult {
    int exitStatus = 0;  // -1 when the command did not exit normally
    std::string standardError;

    friend bool operator==(const PrivilegedRunResult&, const PrivilegedRunResult&) = default;
};

// Runs one program with administrator rights, once the system has asked the user for them.
class PrivilegedRunner {
public:
    virtual ~PrivilegedRunner() = default;

    // `command` is the program's absolute path and its arguments, handed over as they stand (no
    // shell reads them). Blocks the calling thread until the program has ended, with no time
    // limit: the prompt waits for the user. Never call it on the main thread. Throws base::Error
    // when the runner itself cannot be launched; a refused prompt is an exit status, not an error.
    virtual PrivilegedRunResult run(const std::vector<std::string>& command) const = 0;

    // What a failed run means, in the words of the person who asked, by pkexec's convention
    // (which every runner follows): 126 the request dismissed, 127 no polkit service to ask (its
    // error names the authority or its bus) or the rights not granted, any other status the
    // command's own error output, or its status when it wrote no readable text. Empty for 0.
    static std::string failureText(const PrivilegedRunResult& result);

    // pkexec unless a test installed another.
    static const PrivilegedRunner& current();
    static void setCurrent(std::shared_ptr<const PrivilegedRunner> runner);  // null: back to pkexec
};

}  // namespace platform

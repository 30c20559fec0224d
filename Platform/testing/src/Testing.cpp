/*
 * Collects what tests share: serving Qt events without entering an event loop, polling for a
 * condition, temporary folders and environment variables that are undone at the end of a scope,
 * fixtures, and processes. Folders are found from the running executable: the source tree from
 * where it lies, the fixtures from its name. ScopedHome joins the scoped types by pointing the
 * home and XDG variables into a temporary directory.
 */
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

namespace {
// Null until a test executable sets it. It is initialised before any code runs, so a call to
// setApplicationMaker() during static initialisation is not overwritten later.
void (*applicationMaker)() = nullptr;
}

void setApplicationMaker(void (*maker)()) { applicationMaker = maker; }

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    if (applicationMaker) return applicationMaker();
    // Static because QCoreApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "mirelune-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

void processEvents() {
    ensureApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Delivers what the handlers that just ran have posted in turn.
    QCoreApplication::sendPostedEvents();
    // Deferred deletes only run when a real event loop returns to the level they were posted at;
    // tests never spin one, so objects released with deleteLater would outlive the step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Looks at the condition before the clock, so a condition that already holds succeeds even with a
// timeout of 0, and one that comes true during the last pause still counts. The call may outlast
// the timeout by a pause, a step and a check.
bool pollUntil(const std::function<bool()>& condition, const std::function<void()>& step, std::chrono::milliseconds pause,
             std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
        if (step) step();
    }
    return true;
}

}  // namespace

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return pollUntil(condition, {}, std::chrono::milliseconds(20), timeout);
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout, std::chrono::milliseconds pause) {
    return pollUntil(condition, {}, pause, timeout);
}

bool eventually(const std::function<bool()>& condition, const std::function<void()>& step, std::chrono::milliseconds timeout) {
    return pollUntil(condition, step, std::chrono::milliseconds(2), timeout);
}

TemporaryDirectory::TemporaryDirectory() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("mirelune-test-" + std::to_string(random()));
        // Returns false if the name is taken, which leads to another draw; other failures throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // A test may have taken away its own rights to the folder, without which its contents could
    // not be removed. Errors are dropped because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied at once, since changing the environment may invalidate the pointer. An empty
    // previous_ means that the variable was not set, which the destructor restores by unsetting it
    // rather than leaving it blank.
    if (const char* current = std::getenv(name_.c_str())) previous_ = current;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// The variables take their values from directory_, so it has to be declared ahead of them. Only
// the runtime folder is created here, with access for its owner alone as the XDG rules demand; the
// others are left for the tested code to make.
ScopedHome::ScopedHome()
    : home_("HOME", directory_.path().string()),
      data_("XDG_DATA_HOME", (directory_.path() / ".local/share").string()),
      config_("XDG_CONFIG_HOME", (directory_.path() / ".config").string()),
      state_("XDG_STATE_HOME", (directory_.path() / ".local/state").string()),
      cache_("XDG_CACHE_HOME", (directory_.path() / ".cache").string()),
      runtime_("XDG_RUNTIME_DIR", (directory_.path() / "run").string()) {
    std::filesystem::create_directories(directory_.path() / "run");
    std::filesystem::permissions(directory_.path() / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

namespace {

bool declaresLibrary(const std::filesystem::path& cmakeLists, const std::string& library) {
    std::ifstream file(cmakeLists);
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string text = contents.str();
    const std::string declaration = "mirelune_library(" + library;
    // The character after the name must end it: looking for "platform" passes over
    // "mirelune_library(platform_ui" because an underscore follows, and the search goes on from
    // there.
    for (auto at = text.find(declaration); at != std::string::npos; at = text.find(declaration, at + 1)) {
        const auto next = at + declaration.size();
        if (next < text.size() && (text[next] == ' ' || text[next] == '\n' || text[next] == ')')) return true;
    }
    return false;
}

// The source folder of a library: <root>/<Library> for a top-level one, else the folder whose
// CMakeLists.txt declares it (Platform/ui declares platform_ui).
std::filesystem::path libraryFolder(const std::string& library) {
    const std::filesystem::path root = sourceRoot();
    if (std::filesystem::is_regular_file(root / library / "CMakeLists.txt")) return root / library;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        // Hidden folders such as .git and .cache hold no libraries.
        if (!top.is_directory() || top.path().filename().string().starts_with(".")) continue;
        for (const auto& nested : std::filesystem::directory_iterator(top.path())) {
            const auto lists = nested.path() / "CMakeLists.txt";
            if (nested.is_directory() && std::filesystem::is_regular_file(lists) && declaresLibrary(lists, library))
                return nested.path();
        }
    }
    // With no declaration found, the top-level path is returned all the same, and the fixture
    // functions then report the missing file.
    return root / library;
}

// The fixture folder of the library whose test executable (<Library>Tests) is running, in the
// source tree it was built from.
std::filesystem::path fixtureFolder() {
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
    const std::string suffix = "Tests";
    // The length check turns away an executable called just "Tests", which would leave an empty
    // library name. "platform_uiTests" gives "platform_ui".
    if (error || executable.size() <= suffix.size() || !executable.ends_with(suffix))
        throw std::runtime_error("fixtures are only found from a <Library>Tests executable");
    return libraryFolder(executable.substr(0, executable.size() - suffix.size())) / "tests" / "fixtures";
}

}  // namespace

std::filesystem::path executableDirectory() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The build names the checkout relative to the executables' folder, so that every checkout
// compiles the same text and the compile cache serves them all.
std::filesystem::path sourceRoot() { return (executableDirectory() / MIRELUNE_SOURCE_ROOT_FROM_BIN).lexically_normal(); }

std::filesystem::path npmToolsFolder() { return sourceRoot() / ".cache" / "npm" / "node_modules" / ".bin"; }

std::filesystem::path fixturePath(const std::string& name) {
    auto path = fixtureFolder() / name;
    if (!std::filesystem::exists(path)) throw std::runtime_error("missing fixture " + name);
    return path;
}

std::string fixture(const std::string& name) {
    std::ifstream file(fixtureFolder() / name, std::ios::binary);
    if (!file) throw std::runtime_error("missing fixture " + name);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// A zombie counts as ended: it has exited and only waits for its parent to collect the status.
bool processHasEnded(int pid) {
    // Plain reads: the file of a process that ends meanwhile fails to read (ESRCH), which the
    // stream library would throw.
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char buffer[512];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (count <= 0) return true;
    // The state follows the name, which is in parentheses and may hold any character.
    const std::string_view text(buffer, static_cast<std::size_t>(count));
    // Searches from the end because the name may itself contain parentheses: in "42 (a) b) Z 1"
    // the last one closes the name, and the state stands two characters after it. It comes early
    // enough for the single read above to reach it.
    const auto nameEnd = text.rfind(')');
    return nameEnd == std::string_view::npos || (nameEnd + 2 < text.size() && text[nameEnd + 2] == 'Z');
}

bool threadIsBlockedIn(long number, long firstArgument) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        // "running" for a thread on a processor, else the number and the arguments in hex.
        std::ifstream file(task.path() / "syscall");
        long seen = -1;
        std::string argument;
        // "running" does not parse as a number, so such a thread is passed over, as is one that
        // has ended meanwhile and whose file cannot be read.
        if (!(file >> seen >> argument) || seen != number) continue;
        // Compared as unsigned because the kernel prints raw register values: on a 64-bit system a
        // firstArgument of -1 matches 0xffffffffffffffff.
        if (std::stoul(argument, nullptr, 16) == static_cast<unsigned long>(firstArgument)) return true;
    }
    return false;
}

CommandResult runCommand(const std::string& commandLine) {
    // The shell interprets the command line, so arguments with special characters need
    // shellQuoted(). The redirection mixes error output into the one pipe that popen() reads.
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + commandLine);
    std::string output;
    char chunk[4096];
    while (std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, read);
    const int status = pclose(pipe);
    // An exit code of -1 stands for an end by a signal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped within single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Rebuilds each object, nested ones too, by inserting its keys in sorted order: b, a becomes a, b.
// Arrays keep their order, which is part of their meaning.
base::Json withSortedKeys(const base::Json& document) {
    if (document.is_object()) {
        std::map<std::string, base::Json> sorted;
        for (const auto& [key, element] : document.items()) sorted.emplace(key, withSortedKeys(element));
        base::Json object = base::Json::object();
        for (auto& [key, element] : sorted) object[key] = std::move(element);
        return object;
    }
    if (document.is_array()) {
        base::Json array = base::Json::array();
        for (const auto& element : document) array.push_back(withSortedKeys(element));
        return array;
    }
    return document;
}

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    // Allows 5 seconds for an orderly exit before killing. The second wait lets QProcess collect
    // the ended process.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(platform::testing::hangGuardMilliseconds);
    }
}

}  // namespace platform::testing

#include <platform/testing/PeerGuard.h>

#include <QObject>
#include <QProcess>

#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

namespace {

// Reads "<group>" to register and "-<group>" to release, one per line; at the end of its input it
// asks each group still registered to end, then kills what is left. It ignores the signals a
// runner sends its test's process group, and lives in a session of its own in any case.
constexpr const char* guardianScript = R"(trap '' HUP INT TERM
groups=' '
while read -r line; do
  case $line in
    -*) group=${line#-}; groups="${groups%% $group *} ${groups#* $group }" ;;
    *) groups="$groups$line " ;;
  esac
done
[ -z "${groups# }" ] && exit 0
for group in $groups; do kill -TERM "-$group" 2>/dev/null; done
sleep 2
for group in $groups; do kill -KILL "-$group" 2>/dev/null; done
)";

// The write end of the guardian's pipe in this process, started on first use. It is not inherited
// by the programs this process starts (close-on-exec); a forked copy of this process that runs on
// without exec shares it, as it shares the peers.
int guardianPipe() {
    static int pipe = [] {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the test's peer guardian");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const char* argv[] = {"sh", "-c", guardianScript, nullptr};
        pid_t guardian = 0;
        const int failed = ::posix_spawn(&guardian, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(ends[0]);
        if (failed != 0) {
            ::close(ends[1]);
            throw std::runtime_error("the test's peer guardian could not be started");
        }
        return ends[1];
    }();
    return pipe;
}

// Async-signal-safe, so a forked child may call it before exec: one short line is one write.
void tell(int pipe, long group) {
    char line[24];
    int length = 0;
    char digits[20];
    int count = 0;
    const bool release = group < 0;
    unsigned long value = static_cast<unsigned long>(release ? -group : group);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (release) line[length++] = '-';
    while (count > 0) line[length++] = digits[--count];
    line[length++] = '\n';
    [[maybe_unused]] const auto written = ::write(pipe, line, static_cast<std::size_t>(length));
}

}  // namespace

void guardPeer(QProcess& process, std::function<void()> inChild) {
    const int pipe = guardianPipe();
    process.setChildProcessModifier([pipe, inChild = std::move(inChild)] {
        ::setpgid(0, 0);
        tell(pipe, ::getpid());
        if (inChild) inChild();
    });
    QObject::connect(&process, &QProcess::started, &process, [&process] {
        const auto group = static_cast<pid_t>(process.processId());
        QObject::connect(&process, &QProcess::finished, &process, [group] { releasePeerGroup(group); },
                         Qt::SingleShotConnection);
    });
}

void adoptPeerGroup(pid_t group) {
    tell(guardianPipe(), group);
}

void releasePeerGroup(pid_t group) {
    if (group > 0) tell(guardianPipe(), -static_cast<long>(group));
}

}  // namespace platform::testing

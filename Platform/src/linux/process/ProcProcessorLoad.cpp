/*
 * Measures how many of the processors this thread may use are busy. now walks every process and
 * thread in /proc, parses each stat line into a placement, and passes the list to
 * processorLoadAmong with the allowed processors and the calling thread's id. Tasks that cannot be
 * read or parsed are left out, so the reading is an estimate gathered over a short time. The
 * parsing and the counting work on their arguments alone, without touching the system.
 */
#include <platform/ProcessorLoad.h>

#include "core/InstalledBackend.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace platform {

namespace {

// The processor is the 39th field of a stat line; the state, the 3rd, is the first after the name.
constexpr int processorFieldAfterName = 39 - 3;

// The whole text must be a number above zero, so names such as "." or "self" are refused.
std::optional<std::int64_t> positiveNumber(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || number <= 0) return std::nullopt;
    return number;
}

// The entries of a folder whose names are numbers (the pids of /proc, the tids of a task folder),
// each with the folder's descriptor. Takes the descriptor over.
template <class Visit>
void forEachNumberedEntry(int folder, Visit visit) {
    // On success the listing owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* listing = fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = readdir(listing))
        if (positiveNumber(entry->d_name)) visit(dirfd(listing), std::string(entry->d_name));
    closedir(listing);
}

// A thread or process may end while it is read; it is then left out.
std::optional<TaskPlacement> readPlacement(int taskFolder, const std::string& tid) {
    // Opening relative to the task folder's descriptor keeps the read on the same process even if
    // its pid is reused meanwhile.
    const int file = openat(taskFolder, (tid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    char text[2048];
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    if (length <= 0) return std::nullopt;
    return taskPlacementFromStat(std::string_view(text, static_cast<std::size_t>(length)));
}

std::vector<TaskPlacement> everyTask() {
    std::vector<TaskPlacement> tasks;
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return tasks;
    forEachNumberedEntry(proc, [&](int procFolder, const std::string& pid) {
        const int taskFolder = openat(procFolder, (pid + "/task").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (taskFolder < 0) return;
        // The inner walk takes taskFolder over, so it is not closed here.
        forEachNumberedEntry(taskFolder, [&](int folder, const std::string& tid) {
            if (auto placement = readPlacement(folder, tid)) tasks.push_back(*placement);
        });
    });
    return tasks;
}

std::vector<int> processorsAllowedHere() {
    cpu_set_t allowed;
    std::vector<int> processors;
    // Pid 0 means the calling thread. On failure the list stays empty, which processorLoadAmong
    // turns into one core with none busy.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor)
        if (CPU_ISSET(processor, &allowed)) processors.push_back(processor);
    return processors;
}

class ProcProcessorLoad final : public ProcessorLoad {
public:
    // The calling thread is running while it measures, so its id is passed along to keep it from
    // counting itself.
    ProcessorLoadReading now() const override { return processorLoadAmong(everyTask(), processorsAllowedHere(), gettid()); }
};

}  // namespace

std::optional<TaskPlacement> taskPlacementFromStat(std::string_view stat) {
    // The name may itself hold spaces and parentheses, so the fields are counted from the last
    // closing one.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string_view::npos) return std::nullopt;
    const auto tid = positiveNumber(stat.substr(0, std::min(stat.find(' '), nameEnd)));
    if (!tid) return std::nullopt;
    std::string_view rest = stat.substr(nameEnd + 1);
    // Index 0 holds the state and index 36 the processor; later fields are not read.
    std::string_view fields[processorFieldAfterName + 1];
    for (std::string_view& field : fields) {
        // Each field must follow exactly one space. A line that ends before the processor field
        // fails here and yields no placement.
        if (!rest.starts_with(' ')) return std::nullopt;
        rest.remove_prefix(1);
        const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
        field = rest.substr(0, end);
        rest.remove_prefix(end);
    }
    // The state is a single letter; anything else means the line does not have the expected form.
    if (fields[0].size() != 1) return std::nullopt;
    int processor = -1;
    const std::string_view processorField = fields[processorFieldAfterName];
    const auto [end, error] = std::from_chars(processorField.data(), processorField.data() + processorField.size(), processor);
    if (error != std::errc{} || end != processorField.data() + processorField.size() || processor < 0) return std::nullopt;
    return TaskPlacement{*tid, fields[0] == "R", processor};
}

ProcessorLoadReading processorLoadAmong(const std::vector<TaskPlacement>& tasks, const std::vector<int>& allowedProcessors,
                                        std::int64_t callingThread) {
    // As a set, a processor listed twice counts as one core.
    const std::set<int> allowed(allowedProcessors.begin(), allowedProcessors.end());
    const int cores = std::max(1, static_cast<int>(allowed.size()));
    const auto busy = std::count_if(tasks.begin(), tasks.end(), [&](const TaskPlacement& task) {
        return task.runnable && task.tid != callingThread && allowed.contains(task.processor);
    });
    // Several runnable tasks can share a processor, so the count is capped. With processors 0 and
    // 1 allowed and runnable tasks on 0, 0, 0 and 5, three match and the result is 2 cores, 2
    // busy.
    return {cores, static_cast<int>(std::min<std::int64_t>(busy, cores))};
}

const ProcessorLoad& ProcessorLoad::current() {
    return detail::installedBackend<ProcessorLoad>().current([] { return std::make_shared<ProcProcessorLoad>(); });
}

void ProcessorLoad::setCurrent(std::shared_ptr<const ProcessorLoad> load) { detail::installedBackend<ProcessorLoad>().install(std::move(load)); }

}  // namespace platform

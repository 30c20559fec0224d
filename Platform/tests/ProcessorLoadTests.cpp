#include <platform/ProcessorCount.h>
#include <platform/ProcessorLoad.h>
#include <platform/testing/FixedProcessorLoad.h>
#include <platform/testing/OneAllowedCore.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

namespace platform {
namespace {

// A stat line as the kernel writes it, with the given name, state and processor.
std::string statLine(const std::string& name, char state, const std::string& processor) {
    std::string line = "4242 (" + name + ") " + state;
    for (int field = 4; field <= 52; ++field) line += " " + (field == 39 ? processor : std::to_string(field));
    return line + "\n";
}

TEST(ProcessorLoadTest, PlacementsFromStatTexts) {
    struct Case {
        const char* name;
        std::string stat;
        std::optional<TaskPlacement> expected;
    };
    const std::string whole = statLine("whisper-cli", 'R', "7");
    const Case cases[] = {
        {"running", whole, TaskPlacement{4242, true, 7}},
        {"sleeping", statLine("bash", 'S', "3"), TaskPlacement{4242, false, 3}},
        {"in a disk wait, which holds no processor", statLine("sync", 'D', "0"), TaskPlacement{4242, false, 0}},
        {"a name with spaces and parentheses", statLine(") R (x) 1 2", 'S', "11"), TaskPlacement{4242, false, 11}},
        {"cut short before the processor", whole.substr(0, whole.find(" 38 ")), std::nullopt},
        {"a processor that is no number", statLine("a", 'R', "x"), std::nullopt},
        {"no name", "4242 R 1 2 3", std::nullopt},
        {"no pid", "(x) R" + whole.substr(whole.find(')') + 3), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(taskPlacementFromStat(c.stat), c.expected) << c.name;
}

TEST(ProcessorLoadTest, CountsRunnableThreadsOnTheAllowedProcessorsButTheCaller) {
    struct Case {
        const char* name;
        std::vector<TaskPlacement> tasks;
        std::vector<int> allowed;
        ProcessorLoadReading expected;
    };
    const Case cases[] = {
        {"idle", {{1, false, 0}, {2, false, 1}}, {0, 1}, {2, 0}},
        {"the caller itself is not load", {{99, true, 0}}, {0, 1}, {2, 0}},
        {"runnable threads on allowed processors", {{1, true, 0}, {2, true, 1}, {3, true, 1}, {99, true, 1}}, {0, 1, 2, 3}, {4, 3}},
        {"threads on other processors are not ours to share", {{1, true, 5}, {2, true, 6}, {3, true, 2}}, {0, 1, 2}, {3, 1}},
        {"more runnable threads than processors", {{1, true, 4}, {2, true, 4}, {3, true, 5}, {4, true, 5}}, {4, 5}, {2, 2}},
        {"no affinity read: one core", {{1, true, 0}}, {}, {1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(processorLoadAmong(c.tasks, c.allowed, 99), c.expected) << c.name;
}

// Threads that spin on the caller's processors until the end of the scope.
class Spinners {
public:
    explicit Spinners(int count) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                ++started_;
                while (!stop_) {
                }
            });
        while (started_ < count) std::this_thread::yield();
    }
    ~Spinners() {
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }

private:
    std::atomic<int> started_ = 0;
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

TEST(ProcessorLoadTest, TheKernelsTasksShowThreadsThatKeepTheCoresBusy) {
    ProcessorLoad::setCurrent(nullptr);
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    {
        const Spinners spinning(CPU_COUNT(&before));
        EXPECT_EQ(ProcessorLoad::current().now(), (ProcessorLoadReading{CPU_COUNT(&before), CPU_COUNT(&before)}));
    }

    ProcessorLoadReading narrowed;
    {
        const testing::OneAllowedCore one;
        const Spinners spinning(2);  // made with the narrowed affinity
        narrowed = ProcessorLoad::current().now();
    }
    EXPECT_EQ(narrowed, (ProcessorLoadReading{1, 1}));
}

TEST(ProcessorLoadTest, ATestsReadingReplacesTheKernelsForItsScope) {
    {
        const testing::ScopedProcessorLoad fixed({6, 4});
        EXPECT_EQ(ProcessorLoad::current().now(), (ProcessorLoadReading{6, 4}));
    }
    EXPECT_EQ(ProcessorLoad::current().now().allowedCores, usableProcessorCount()) << "the kernel's again";
}

}  // namespace
}  // namespace platform

#include <platform/UserDefaults.h>
#include <platform/testing/PeerLog.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Duration;
using platform::UserDefaults;
using platform::testing::ManualScheduler;
using platform::testing::ScopedSharedScheduler;
using platform::testing::TemporaryDirectory;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The files an unreadable defaults file was kept as, in the order they were kept.
std::vector<fs::path> keptFiles(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().filename().string().starts_with("defaults.json.unreadable-")) kept.push_back(item.path());
    std::sort(kept.begin(), kept.end(), [](const fs::path& a, const fs::path& b) {
        return a.string().size() != b.string().size() ? a.string().size() < b.string().size() : a < b;
    });
    return kept;
}

struct ValueCase {
    const char* name;
    UserDefaults::Value value;
    const char* storedAs;  // the entry's JSON text in the file
};

const ValueCase valueCases[] = {
    {"bool", true, "true"},
    {"integer", std::int64_t{42}, "42"},
    {"largest integer", std::int64_t{INT64_MAX}, "9223372036854775807"},
    {"smallest integer", std::int64_t{INT64_MIN}, "-9223372036854775808"},
    {"whole double", 2.0, "2.0"},
    {"double", -0.125, "-0.125"},
    {"string", std::string("Grüße \"quoted\"\n"), "\"Grüße \\\"quoted\\\"\\n\""},
    {"empty string", std::string(), "\"\""},
    {"date", base::Date{725846400.5}, "{\"$date\":725846400.5}"},
    {"data", base::Bytes{0, 1, 254, 255}, "{\"$data\":\"AAH+/w==\"}"},
    {"string array", std::vector<std::string>{"b", "a", ""}, "[\"b\",\"a\",\"\"]"},
    {"empty string array", std::vector<std::string>{}, "[]"},
    {"bool map", UserDefaults::BoolMap{{"on", true}, {"off", false}}, "{\"off\":false,\"on\":true}"},
    {"double map", UserDefaults::DoubleMap{{"x", 1.0}, {"y", 0.5}}, "{\"x\":1.0,\"y\":0.5}"},
    {"string map", UserDefaults::StringMap{{"k", "v"}}, "{\"k\":\"v\"}"},
};

// A folder for a file store whose flushes run on a manual clock.
struct ManuallyTimedFolder {
    ManuallyTimedFolder() { platform::testing::ensureApplication(); }
    ManualScheduler scheduler;
    ScopedSharedScheduler installed{scheduler};
    TemporaryDirectory folder;
};

}  // namespace

TEST(UserDefaultsIntegrationTest, EveryTypeRoundTripsThroughTheFile) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "Mirelune/defaults.json";
    {
        auto store = UserDefaults::atFile(file);
        for (const auto& c : valueCases) store->setValue(c.name, c.value);
        store->flush();
    }
    const base::Json document = base::Json::parse(readFile(file));
    auto reopened = UserDefaults::atFile(file);
    for (const auto& c : valueCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(document[c.name].dump(), c.storedAs);
        EXPECT_EQ(reopened->value(c.name), std::optional(c.value));
    }
    EXPECT_EQ(reopened->storedNames().size(), std::size(valueCases));
}

TEST(UserDefaultsIntegrationTest, EmptyMapsReadBackAsEmptyMapsOfAnyKind) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    {
        auto store = UserDefaults::atFile(folder / "defaults.json");
        store->setBoolMap("bools", {});
        store->setDoubleMap("doubles", {});
    }
    auto store = UserDefaults::atFile(folder / "defaults.json");
    EXPECT_EQ(store->boolMap("bools"), UserDefaults::BoolMap{});
    EXPECT_EQ(store->doubleMap("doubles"), UserDefaults::DoubleMap{});
    EXPECT_EQ(store->stringMap("bools"), UserDefaults::StringMap{});
    EXPECT_EQ(store->stringArray("bools"), std::nullopt);
}

TEST(UserDefaultsTest, TypedReadsGiveNothingForAnotherType) {
    auto store = platform::testing::inMemoryDefaults();
    store->setInteger("count", 3);
    store->setString("name", "value");
    store->setBoolMap("flags", {{"a", true}});

    EXPECT_EQ(store->integer("count"), 3);
    EXPECT_EQ(store->doubleValue("count"), 3.0);  // a Double read accepts an integer
    EXPECT_EQ(store->boolValue("count"), std::nullopt);
    EXPECT_EQ(store->string("count"), std::nullopt);
    EXPECT_EQ(store->integer("name"), std::nullopt);
    EXPECT_EQ(store->stringArray("name"), std::nullopt);
    EXPECT_EQ(store->stringMap("flags"), std::nullopt);
    EXPECT_EQ(store->doubleMap("flags"), std::nullopt);
    EXPECT_EQ(store->boolValue("missing"), std::nullopt);

    store->setDouble("ratio", 2.5);
    EXPECT_EQ(store->integer("ratio"), std::nullopt);
}

TEST(UserDefaultsTest, RegistrationIsSeenByReadsButNotByContains) {
    platform::testing::ensureApplication();
    UserDefaults::registerDefault("test.registered", true);
    UserDefaults::registerDefault("test.registeredNumber", std::int64_t{7});
    TemporaryDirectory folder;
    auto memory = platform::testing::inMemoryDefaults();
    auto file = UserDefaults::atFile(folder / "defaults.json");

    for (UserDefaults* store : {memory.get(), file.get()}) {
        EXPECT_EQ(store->boolValue("test.registered"), true);
        EXPECT_FALSE(store->contains("test.registered"));
        EXPECT_TRUE(store->storedNames().empty());

        store->setBool("test.registered", false);
        EXPECT_TRUE(store->contains("test.registered"));
        EXPECT_EQ(store->boolValue("test.registered"), false);

        // A stored value of another type hides the registered one.
        store->setString("test.registeredNumber", "seven");
        EXPECT_EQ(store->integer("test.registeredNumber"), std::nullopt);

        store->remove("test.registered");
        store->remove("test.registeredNumber");
        EXPECT_FALSE(store->contains("test.registered"));
        EXPECT_EQ(store->boolValue("test.registered"), true);
        EXPECT_EQ(store->integer("test.registeredNumber"), 7);
    }
    UserDefaults::unregisterDefaultForTesting("test.registered");
    UserDefaults::unregisterDefaultForTesting("test.registeredNumber");
    EXPECT_EQ(memory->boolValue("test.registered"), std::nullopt);
}

TEST(UserDefaultsTest, ObserversHearEachChangeUntilRemoved) {
    auto store = platform::testing::inMemoryDefaults();
    std::vector<std::string> heard;
    auto token = store->addObserver([&](const std::string& name) { heard.push_back(name); });

    store->setString("a", "1");
    store->setInteger("b", 2);
    store->remove("a");
    store->remove("never stored");
    store->removeObserver(token);
    store->setString("c", "3");

    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(UserDefaultsIntegrationTest, ChangesReachTheFileWithoutAnExplicitFlush) {
    ManuallyTimedFolder timed;
    auto& scheduler = timed.scheduler;
    const fs::path file = timed.folder / "defaults.json";
    auto store = UserDefaults::atFile(file);
    store->setString("pending", "written later");

    // The store's queue flushes 200 ms after the last change.
    scheduler.advance(Duration{0.199});
    EXPECT_FALSE(fs::exists(file));
    scheduler.advance(Duration{0.001});
    const bool written = readFile(file).find("written later") != std::string::npos;
    EXPECT_TRUE(written);

    // Destruction writes what is still pending.
    store->setString("last", "at destruction");
    store.reset();
    EXPECT_EQ(UserDefaults::atFile(file)->string("last"), "at destruction");
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST(UserDefaultsIntegrationTest, ChangesInQuickSuccessionAreWrittenOnce200MillisecondsAfterTheLast) {
    ManuallyTimedFolder timed;
    auto& scheduler = timed.scheduler;
    const fs::path file = timed.folder / "defaults.json";
    auto store = UserDefaults::atFile(file);
    store->setInteger("count", 1);
    scheduler.advance(Duration{0.15});
    store->setInteger("count", 2);
    EXPECT_EQ(scheduler.pendingTimerCount(), 1u);
    scheduler.advance(Duration{0.15});
    EXPECT_FALSE(fs::exists(file));  // 300 ms after the first change, 150 after the last
    scheduler.advance(Duration{0.05});
    EXPECT_EQ(base::parseJson(readFile(file))["count"], 2);
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST(UserDefaultsIntegrationTest, FileIsPrivateToTheUser) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    std::ofstream(file) << "{\"old\": 1}";
    ::chmod(file.c_str(), 0644);
    const mode_t previousMask = ::umask(0);
    {
        auto store = UserDefaults::atFile(file);
        store->setBool("new", true);
        store->flush();
    }
    ::umask(previousMask);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Nothing but the file is left in the folder: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(UserDefaultsIntegrationTest, UnparsableFileIsKeptAside) {
    platform::testing::ensureApplication();
    const std::string tooDeep = "{\"a\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    const std::string documents[] = {"{\"truncated\": ", "not json at all", "[1, 2, 3]", "", tooDeep};
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 40));
        TemporaryDirectory folder;
        const fs::path file = folder / "defaults.json";
        std::ofstream(file) << document;

        auto store = UserDefaults::atFile(file);
        EXPECT_TRUE(store->storedNames().empty());
        ASSERT_EQ(keptFiles(folder.path()).size(), 1u);
        EXPECT_TRUE(readFile(keptFiles(folder.path())[0]) == document);
        store->setInteger("fresh", 1);
        store->flush();
        EXPECT_EQ(UserDefaults::atFile(file)->integer("fresh"), 1);
        EXPECT_TRUE(readFile(keptFiles(folder.path())[0]) == document);
    }
}

TEST(UserDefaultsIntegrationTest, TextThatIsNotUtf8StillLeavesAFileThatParses) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    {
        auto store = UserDefaults::atFile(file);
        store->setString("broken", "ok \xff\xfe end");
        store->setString("fine", "kept");
    }
    auto reopened = UserDefaults::atFile(file);
    EXPECT_EQ(reopened->string("broken"), "ok \xef\xbf\xbd\xef\xbf\xbd end");
    EXPECT_EQ(reopened->string("fine"), "kept");
}

TEST(UserDefaultsIntegrationTest, EntriesOfOtherKindsSurviveARewrite) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    std::ofstream(file) << R"({"nested": [[1, 2], {"a": null}], "mixed": {"a": 1, "b": "x"}, "nothing": null})";
    {
        auto store = UserDefaults::atFile(file);
        EXPECT_TRUE(store->contains("nested"));
        EXPECT_EQ(store->value("nested"), std::nullopt);
        store->setBool("added", true);
        store->remove("nothing");
    }
    const auto document = base::Json::parse(readFile(file));
    EXPECT_EQ(document["nested"].dump(), R"([[1,2],{"a":null}])");
    EXPECT_EQ(document["mixed"].dump(), R"({"a":1,"b":"x"})");
    EXPECT_FALSE(document.contains("nothing"));
    EXPECT_EQ(document["added"], true);
}

TEST(UserDefaultsConcurrencyTest, WritersOnFourThreadsKeepEveryLastValue) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    constexpr int threads = 4;
    constexpr int writes = 300;
    {
        auto store = UserDefaults::atFile(file);
        std::atomic<int> observed{0};
        store->addObserver([&](const std::string&) { ++observed; });
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&, t] {
                for (int i = 0; i < writes; ++i) {
                    store->setInteger("thread" + std::to_string(t), i);
                    store->setString("thread" + std::to_string(t) + ".key" + std::to_string(i % 10), std::to_string(i));
                    (void)store->integer("thread" + std::to_string((t + 1) % threads));
                    if (i % 50 == 0) store->flush();
                }
            });
        }
        for (auto& writer : writers) writer.join();
        EXPECT_EQ(observed.load(), threads * writes * 2);
    }
    auto reloaded = UserDefaults::atFile(file);
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(reloaded->integer("thread" + std::to_string(t)), writes - 1);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(reloaded->string("thread" + std::to_string(t) + ".key" + std::to_string(k)),
                      std::to_string(writes - 10 + k));
    }
}

// The store goes away while another thread fires its pending flush: the flush runs before
// the store's queue stops, or is dropped with it; the destructor writes in either case.
TEST(UserDefaultsConcurrencyTest, DestructionRacingAPendingFlushLosesNothing) {
    ManuallyTimedFolder timed;
    auto& scheduler = timed.scheduler;
    const fs::path file = timed.folder / "defaults.json";
    for (int round = 0; round < 50; ++round) {
        auto store = UserDefaults::atFile(file);
        store->setInteger("round", round);
        std::thread firing([&] { scheduler.advance(Duration{0.2}); });
        store.reset();
        firing.join();
        EXPECT_EQ(UserDefaults::atFile(file)->integer("round"), round);
    }
}

TEST(UserDefaultsIntegrationTest, ProcessKilledWhileWritingLeavesAFileThatParses) {
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    platform::testing::ensureApplication();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = UserDefaults::atFile(file);
        const std::string padding(4096, 'x');
        for (std::int64_t i = 0;; ++i) {
            store->setInteger("counter", i);
            store->setString("padding" + std::to_string(i % 20), padding);
            store->flush();
        }
    }
    // Let the child write for a while, then kill it without warning.
    ASSERT_TRUE(platform::testing::eventually([&] { return fs::exists(file); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto document = base::Json::parse(readFile(file));  // throws when torn
    ASSERT_TRUE(document.is_object());
    auto store = UserDefaults::atFile(file);
    EXPECT_TRUE(store->integer("counter").has_value());
    EXPECT_TRUE(keptFiles(folder.path()).empty());
}

namespace {

// Runs `body` in a child process without root's right to open any file (as nobody, with the
// folder given to nobody, when the tests run as root), and gives its exit code.
int runUnprivileged(const fs::path& folder, const std::function<int()>& body) {
    constexpr uid_t nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& item : fs::recursive_directory_iterator(folder)) (void)::lchown(item.path().c_str(), nobody, nobody);
        (void)::chown(folder.c_str(), nobody, nobody);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

}  // namespace

TEST(UserDefaultsIntegrationTest, AFileThatCannotBeReadIsKeptAsideAndNothingIsLost) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    const std::string document = R"({"Mirelune_AppTheme": "dark"})";

    // A folder where the file belongs.
    fs::create_directory(file);
    std::ofstream(file / "inside") << document;
    {
        auto store = UserDefaults::atFile(file);
        EXPECT_TRUE(store->storedNames().empty());
        store->setInteger("fresh", 1);
        EXPECT_TRUE(store->flush());
    }
    ASSERT_EQ(keptFiles(folder.path()).size(), 1u);
    EXPECT_EQ(readFile(keptFiles(folder.path())[0] / "inside"), document);
    EXPECT_EQ(UserDefaults::atFile(file)->integer("fresh"), 1);

    // A file its owner may write but not read, as one left behind by another user is.
    fs::remove(file);
    std::ofstream(file) << document;
    ::chmod(file.c_str(), 0200);
    const int result = runUnprivileged(folder.path(), [&] {
        auto store = UserDefaults::atFile(file);
        if (!store->storedNames().empty()) return 1;
        store->setInteger("fresh", 2);
        return store->flush() ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(keptFiles(folder.path()).size(), 2u);
    EXPECT_EQ(readFile(keptFiles(folder.path())[1]), document);
    EXPECT_EQ(UserDefaults::atFile(file)->integer("fresh"), 2);
}

TEST(UserDefaultsIntegrationTest, OnlyARegularFileOfASaneSizeIsRead) {
    platform::testing::ensureApplication();
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> plant;
    };
    const Case cases[] = {
        {"a link to an endless device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a file larger than 64 MiB", [](const fs::path& file) {
             std::ofstream(file) << "{";
             fs::resize_file(file, 65 * 1024 * 1024);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        const fs::path file = folder / "defaults.json";
        c.plant(file);
        {
            auto store = UserDefaults::atFile(file);
            EXPECT_TRUE(store->storedNames().empty());
            store->setInteger("fresh", 1);
            EXPECT_TRUE(store->flush());
        }
        EXPECT_EQ(keptFiles(folder.path()).size(), 1u);
        EXPECT_EQ(UserDefaults::atFile(file)->integer("fresh"), 1);
    }
}

TEST(UserDefaultsIntegrationTest, TwoBrokenFilesInARowAreBothKept) {
    platform::testing::ensureApplication();
    // Both are kept in the same second, so the time stamp alone would not tell them apart.
    ManualScheduler scheduler(base::Date{787'000'000});
    ScopedSharedScheduler installed(scheduler);
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    for (const char* broken : {"{\"first\": ", "{\"second\": "}) {
        std::ofstream(file) << broken;
        UserDefaults::atFile(file)->setBool("written", true);
    }
    const auto kept = keptFiles(folder.path());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].filename(), "defaults.json.unreadable-20251209T190640Z");
    EXPECT_EQ(readFile(kept[0]), "{\"first\": ");
    EXPECT_EQ(readFile(kept[1]), "{\"second\": ");
}

TEST(UserDefaultsIntegrationTest, AFailedFlushStaysPendingUntilTheDiskTakesIt) {
    platform::testing::ensureApplication();
    ManualScheduler scheduler;
    ScopedSharedScheduler installed(scheduler);
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto limitFileSizes = [&](bool limited) {
        rlimit limit = unlimited;
        if (limited) limit.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    };
    const auto stored = [&](const std::string& name) { return UserDefaults::fromFileContents(readFile(file))->string(name); };
    const std::string large(4096, 'v');

    auto store = UserDefaults::atFile(file);
    store->setString("small", "s");
    ASSERT_TRUE(store->flush());

    // The next flush writes it.
    limitFileSizes(true);
    store->setString("large", large);
    EXPECT_FALSE(store->flush());
    scheduler.advance(Duration{0.2});
    EXPECT_FALSE(store->flush()) << "still pending, still failing";
    limitFileSizes(false);
    EXPECT_EQ(stored("large"), std::nullopt);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(stored("large"), large);

    // The flush after the next change writes it.
    limitFileSizes(true);
    store->setString("retried", large);
    scheduler.advance(Duration{0.2});
    limitFileSizes(false);
    EXPECT_EQ(stored("retried"), std::nullopt);
    store->setBool("next", true);
    scheduler.advance(Duration{0.2});
    EXPECT_EQ(stored("retried"), large);

    // The destruction writes it.
    limitFileSizes(true);
    store->setString("later", large);
    EXPECT_FALSE(store->flush());
    limitFileSizes(false);
    store.reset();
    EXPECT_EQ(stored("later"), large);
}

TEST(UserDefaultsIntegrationTest, StaleTemporaryCopiesAreRemovedWhenTheStoreOpens) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "defaults.json";
    std::ofstream(file) << R"({"kept": true})";
    std::ofstream(folder / "defaults.json.a1B2c3.tmp") << R"({"stale": true})";
    const std::string others[] = {"defaults.json.backup", "defaults.json.a1B2c3", "other.json.a1B2c3.tmp", "defaults.json.toolong.tmp"};
    for (const auto& name : others) std::ofstream(folder / name) << "mine";

    auto store = UserDefaults::atFile(file);
    EXPECT_EQ(store->boolValue("kept"), true);
    EXPECT_FALSE(fs::exists(folder / "defaults.json.a1B2c3.tmp"));
    for (const auto& name : others) EXPECT_EQ(readFile(folder / name), "mine") << name;
}

TEST(UserDefaultsIntegrationTest, TheFolderIsCreatedPrivate) {
    platform::testing::ensureApplication();
    TemporaryDirectory folder;
    const fs::path file = folder / "Mirelune" / "defaults.json";
    const mode_t previous = ::umask(022);
    {
        auto store = UserDefaults::atFile(file);
        store->setBool("on", true);
        EXPECT_TRUE(store->flush());
    }
    ::umask(previous);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
}

// A process that used the standard store ends by returning from main after its application
// object is gone, with what it stored on disk; the store's thread must not wait for an event loop.
TEST(UserDefaultsIntegrationTest, AProgramReturningFromMainAfterItsApplicationEndsWithItsChangesWritten) {
    platform::testing::ScopedHome home;
    QProcess writer;
    platform::testing::logPeerOutput(writer, "defaults-writer");
    writer.start(QString::fromStdString((platform::testing::executableDirectory() / "mirelune-defaults-writer").string()), {"greeting", "it's written"});
    ASSERT_TRUE(writer.waitForStarted(30000));
    const bool ended = writer.waitForFinished(30000);
    if (!ended) platform::testing::stopProcess(writer);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0);
    const base::Json document = base::Json::parse(readFile(home.path() / ".config" / "Mirelune" / "defaults.json"));
    EXPECT_EQ(document.value("greeting", ""), "it's written");
}

TEST(UserDefaultsTest, FileContentsAreReadAndWrittenWithoutAFile) {
    EXPECT_EQ(UserDefaults::fromFileContents("{\"a\": "), nullptr);
    EXPECT_EQ(UserDefaults::fromFileContents("[1]"), nullptr);
    auto store = UserDefaults::fromFileContents(R"({"n": 3, "odd": [1, {"x": null}]})");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->integer("n"), 3);
    store->setString("s", "t");
    EXPECT_EQ(base::parseJson(store->fileContents()), base::parseJson(R"({"n": 3, "odd": [1, {"x": null}], "s": "t"})"));
    EXPECT_TRUE(store->flush());
}

/*
 * Drives whisper.cpp transcription from finding the executable to the text or error a caller
 * receives. The engine writes the audio into a working folder, hands the tool's arguments to a
 * runner, picks the text from a file or standard output, and removes the folder again. One group
 * of tests puts a scripted runner in the tool's place, which records the arguments and returns a
 * fixed result; another starts real child processes from small shell scripts. The fixtures share
 * one temporary folder that holds both the model path and the working folders, so what one table
 * row leaves there can be seen by the next.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "runtime/SonatraTestSupport.h"

#include <sonatra/testing/ScriptedProcessRunner.h>
#include <sonatra/engines/whisper/FoundationSonatraProcessRunner.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngine.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngineFactory.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionError.h>
#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/testing/GatedLocalEngines.h>

#include <base/Error.h>
#include <base/UUID.h>
#include <platform/ChildProcess.h>
#include <platform/testing/EscapingProcesses.h>
#include <platform/testing/FixedProcessorLoad.h>

#include <QCoreApplication>

#include <csignal>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>
#include <unordered_set>

#include <sys/mount.h>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionEngineType;
using keelbase::TranscriptionProviderOptionValue;
using platform::testing::TemporaryDirectory;
using platform::testing::run;
namespace fs = std::filesystem;

// Parent folders come first because std::ofstream does not create them. The stream is a temporary
// that closes at the end of its statement, so the text is on file before the permissions change.
// Those replace whatever the umask gave; the default has no execute bit, which the locator cases
// with a file that cannot run depend on.
void writeFile(const fs::path& path, const std::string& text, fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, permissions);
}

// An interpreter line and an execute bit are enough here: the locator tests only look for the
// file, and the factory test passes its path to a scripted runner.
void makeTool(const fs::path& path) { writeFile(path, "#!/bin/sh\n", fs::perms::owner_all); }

// Turns a thrown std::exception into its message and a normal return into an empty string. Table
// tests rely on that: they compare the text when the result is empty and the error otherwise.
std::string textOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(WhisperCPPExecutableLocatorIntegrationTest, FindsTheToolInTheDocumentedOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> tools;    // executable files, relative to the folder
        std::vector<std::string> others;   // plain files ("f") and folders ("d:")
        std::string path;                  // PATH, with "@" for the folder
        std::optional<std::string> explicitTool;
        std::vector<std::pair<std::string, int>> versionAges;  // install versions and their age in hours
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"folders before names, empty and repeated pieces ignored", {"A/whisper-cpp", "B/whisper-cli"}, {}, "@/A::@/B:@/A/", {}, {},
         "A/whisper-cpp"},
        {"newest install first", {"root/1.7/bin/whisper-cli", "root/1.8/bin/main"}, {}, "", {}, {{"1.7", 48}, {"1.8", 1}}, "root/1.8/bin/main"},
        {"hidden install folders are skipped", {"root/.tmp/bin/whisper-cli", "root/1.0/bin/main"}, {}, "", {}, {{".tmp", 0}, {"1.0", 5}},
         "root/1.0/bin/main"},
        {"an explicit file that cannot run is skipped", {"A/whisper-cli"}, {"f:explicit"}, "@/A", "explicit", {}, "A/whisper-cli"},
        {"an explicit tool comes first", {"A/whisper-cli", "mine"}, {}, "@/A", "mine", {}, "mine"},
        {"the program's own copy before PATH", {"A/whisper-cli", "libexec/main"}, {}, "@/A", {}, {}, "libexec/main"},
        {"a relative PATH piece is never searched", {"rel/whisper-cli"}, {}, "rel", {}, {}, std::nullopt},
        {"a folder named like the tool does not count", {"A/main"}, {"d:A/whisper-cli"}, "@/A", {}, {}, "A/main"},
        {"nothing installed", {}, {"f:A/whisper-cli"}, "@/A", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new folder for each row, so a tool made for one row cannot satisfy the search of
        // another.
        TemporaryDirectory folder;
        for (const auto& tool : c.tools) makeTool(folder / tool);
        for (const auto& other : c.others) {
            if (other.starts_with("d:")) {
                fs::create_directories(folder / other.substr(2));
            } else {
                writeFile(folder / other.substr(2), "not a program");
            }
        }
        // Ages are set after the tools exist, because creating `bin` inside a version folder
        // renews that folder's write time. With 1.7 set back 48 hours and 1.8 one hour,
        // `root/1.8/bin/main` must win although 1.7 holds the `whisper-cli` name.
        for (const auto& [version, hours] : c.versionAges) {
            fs::last_write_time(folder / "root" / version, fs::file_time_type::clock::now() - std::chrono::hours(hours));
        }
        std::string path = c.path;
        // Puts the real folder in for one "@" at a time until none is left. "@/A::@/B:@/A/"
        // becomes A, an empty piece, B and A again with a trailing slash; the expected result is
        // A's `whisper-cpp`, ahead of B's `whisper-cli`, so folder order outranks name order.
        for (std::size_t at; (at = path.find('@')) != std::string::npos;) path.replace(at, 1, folder.path().string());
        const fs::path previous = fs::current_path();
        fs::current_path(folder.path());  // where a relative piece would point

        WhisperCPPExecutableLocator locator;
        locator.environment = {{"PATH", path}};
        if (c.explicitTool) locator.explicitExecutableURL = folder / *c.explicitTool;
        locator.bundledFolder = folder / "libexec";
        // The places to search are set to paths inside the row's folder, so the expected result
        // depends on the row alone. `none` and `missing-root` do not exist, and the search has to
        // pass over them without an error.
        locator.searchFolders = {folder / "none"};
        locator.installRoots = {folder / "missing-root", folder / "root"};
        const auto found = locator.executableURL();
        // The working directory belongs to the whole process, so it is put back before the checks
        // and before the next row reads it as its own starting point.
        fs::current_path(previous);
        if (c.expected) {
            EXPECT_EQ(found, folder / *c.expected) << c.name;
        } else {
            EXPECT_EQ(found, std::nullopt) << c.name;
        }
    }
}

class WhisperCPPEngineIntegrationTest : public testing::LocalEngineStoreTest {
protected:
    // The folder that holds `model.bin` is also the one given for temporary files, which is why
    // expectNoWorkingFolder looks in `work`. The model is only a path here: scripted runs never
    // create it, and tests with a real tool write it themselves.
    WhisperCPPTranscriptionEngine engine(std::shared_ptr<SonatraProcessRunning> runner, fs::path executable = "/opt/whisper-cli") {
        return WhisperCPPTranscriptionEngine("w", work / "model.bin", std::move(executable), std::move(runner), work.path());
    }
    // The count 3 gives a request that has audio; the test for missing audio calls localRequest
    // itself with 0.
    static LocalTranscriptionRequest request(std::optional<std::string> language, TranscriptionProviderOptions options = {}) {
        auto built = testing::localRequest("w", std::move(language), 3);
        built.providerOptions = std::move(options);
        return built;
    }
    // Nothing but the model is left in the temporary folder.
    void expectNoWorkingFolder() {
        // Goes by the name prefix, so the model and the files a fake tool writes beside it may
        // stay. It holds after failed runs as well as successful ones.
        for (const auto& entry : fs::directory_iterator(work.path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("Mirelune-Whisper-")) << entry.path();
        }
    }
    TemporaryDirectory work;
    // Four cores, one of them busy.
    const platform::testing::ScopedProcessorLoad load{{4, 1}};
};

// The threads are counted as each transcription starts, from the cores free then.
TEST_F(WhisperCPPEngineIntegrationTest, EachRunOfTheToolGetsTheCoresFreeAsItStarts) {
    struct Case {
        platform::ProcessorLoadReading load;
        std::string threads;
    };
    const Case cases[] = {{{6, 0}, "6"}, {{6, 5}, "1"}, {{6, 6}, "1"}, {{2, 0}, "2"}, {{1, 0}, "1"}, {{15, 3}, "8"}};
    auto runner = std::make_shared<testing::ScriptedProcessRunner>();
    runner->respond = [](const testing::RecordedProcessRun&) { return SonatraProcessResult{0, "words", ""}; };
    // One engine serves all rows and is built while the fixture's load of four cores is in force.
    // A thread count taken in the constructor would therefore give "3" in each row and fail.
    auto tool = engine(runner);
    for (const Case& c : cases) {
        const platform::testing::ScopedProcessorLoad now(c.load);
        settled(tool.transcribe(request("en")));
        const auto& arguments = runner->runs.back().arguments;
        // Stops the test before indexes 9 and 10 are read from a shorter argument list.
        ASSERT_GE(arguments.size(), 11u);
        EXPECT_EQ(arguments[9], "-t");
        EXPECT_EQ(arguments[10], c.threads) << c.load.allowedCores << " cores, " << c.load.busyCores << " busy";
    }
}

TEST_F(WhisperCPPEngineIntegrationTest, LoadsOnlyWhisperModelsWithAToolFound) {
    auto runner = std::make_shared<testing::ScriptedProcessRunner>();
    WhisperCPPExecutableLocator nowhere;
    WhisperCPPTranscriptionEngineFactory factoryWithoutTool(nowhere, runner, work.path());
    // Neither call has a tool to find, yet this one reports the engine type: the type is checked
    // before the executable is looked for. The next call has a supported type and gets as far as
    // the missing tool.
    EXPECT_EQ(textOf([&] { settled(factoryWithoutTool.loadEngine(testing::localModel("m", {"auto"}, LocalTranscriptionEngineType::coreWhisper), "/m")); }),
              "Local ASR engine `coreWhisper` is not supported by the whisper.cpp adapter.");
    EXPECT_EQ(textOf([&] { settled(factoryWithoutTool.loadEngine(testing::localModel("m"), "/m")); }),
              "whisper.cpp executable not found. Install whisper.cpp so `whisper-cli` is on PATH, or bundle a compatible executable with Mirelune.");

    makeTool(work / "bin/whisper-cli");
    WhisperCPPExecutableLocator onPath;
    onPath.environment = {{"PATH", (work / "bin").string()}};
    WhisperCPPTranscriptionEngineFactory factory(onPath, runner, work.path());
    // Loading succeeds although `absent.bin` does not exist. The path goes to the tool unchecked,
    // and a bad model shows up only when a transcription runs.
    auto loaded = settled(factory.loadEngine(testing::localModel("m"), work / "absent.bin"));
    EXPECT_EQ(loaded->modelID(), "m");
    EXPECT_THROW(settled(loaded->transcribe(request("en"))), WhisperCPPTranscriptionError) << "the model file is the tool's matter";
    // Exactly one run, the one made by transcribe: loading an engine must not start the tool.
    ASSERT_EQ(runner->runs.size(), 1u);
    EXPECT_EQ(runner->runs[0].executableURL, work / "bin/whisper-cli");
    EXPECT_EQ(runner->runs[0].arguments.at(1), (work / "absent.bin").string());
}

TEST_F(WhisperCPPEngineIntegrationTest, PassesTheLanguageAndTranslationToTheTool) {
    struct Case {
        std::optional<std::string> language;
        TranscriptionProviderOptions options;
        std::vector<std::string> tail;  // after the thread count
        std::optional<std::string> resultLanguage;
    };
    // The tool gets only the primary part of a language tag, while the result keeps the tag as
    // requested: "zh-Hant" is passed as "zh" and returned as "zh-Hant". "auto", no language and an
    // empty one all leave out "-l", but the empty one comes back as "" and not as nullopt.
    // Translation needs a boolean true; the string "true" does not switch it on.
    const Case cases[] = {
        {"zh-Hant", {{"translate_to_english", TranscriptionProviderOptionValue::boolean(true)}}, {"-l", "zh", "-tr"}, "zh-Hant"},
        {"auto", {}, {}, std::nullopt},
        {std::nullopt, {}, {}, std::nullopt},
        {"", {}, {}, ""},
        {"de", {{"translate_to_english", TranscriptionProviderOptionValue::string("true")}}, {"-l", "de"}, "de"},
        {"en", {{"translate_to_english", TranscriptionProviderOptionValue::boolean(false)}}, {"-l", "en"}, "en"},
    };
    for (const auto& c : cases) {
        auto runner = std::make_shared<testing::ScriptedProcessRunner>();
        runner->respond = [](const testing::RecordedProcessRun&) { return SonatraProcessResult{0, "\n words", ""}; };
        auto result = settled(engine(runner).transcribe(request(c.language, c.options)));
        const auto& arguments = runner->runs.at(0).arguments;
        ASSERT_GE(arguments.size(), 9u);
        // The folder's name is random, so it is taken from the path after "-f" and then used to
        // build the other expected paths.
        const fs::path folder = fs::path(arguments[3]).parent_path();
        EXPECT_TRUE(folder.filename().string().starts_with("Mirelune-Whisper-"));
        // A UUID written as text has 36 characters, 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(folder.filename().string().size(), std::string("Mirelune-Whisper-").size() + 36);
        std::vector<std::string> expected{"-m", (work / "model.bin").string(), "-f", (folder / "input.wav").string(), "-otxt", "-of",
                                          (folder / "transcript").string(), "-nt", "-np",
                                          "-t", "3"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(arguments, expected);
        EXPECT_EQ(result, (TranscriptionResult{"words", std::nullopt, c.resultLanguage, std::nullopt, "whisper.cpp"}));
        expectNoWorkingFolder();
    }
}

TEST_F(WhisperCPPEngineIntegrationTest, MapsTheToolsStatusAndOutput) {
    struct Case {
        std::string name;
        SonatraProcessResult result;
        std::optional<std::string> transcriptFile;
        std::string expected;  // the text, or the error's
    };
    // With a non-zero status the message comes from stderr alone: "explanation" on stdout is left
    // out, a lone line break counts as no message, and a bearer token is redacted before the text
    // reaches the caller. With status 0 a readable text file beats stdout, a file that is not
    // UTF-8 falls back to stdout, and output made up of log lines counts as no transcript.
    const Case cases[] = {
        {"status 1, silent", {1, "", ""}, {}, "whisper.cpp transcription failed with exit status 1."},
        {"status 2, a lone line break on stderr", {2, "explanation", "\n"}, {}, "whisper.cpp transcription failed with exit status 2."},
        {"status 4, a key on stderr", {4, "", "rejected Authorization: Bearer sk-abc\n"}, {},
         "whisper.cpp transcription failed with exit status 4: rejected Authorization: Bearer [REDACTED]"},
        {"status 0, no text file", {0, "from standard output\n", ""}, {}, "from standard output"},
        {"status 0, the text file wins", {0, "ignored", ""}, " from the file\n", "from the file"},
        {"status 0, a text file that is not UTF-8", {0, "fallback", ""}, "\xFF\xFE", "fallback"},
        {"status 0, only log lines", {0, "whisper_init: loading\n", ""}, {}, "whisper.cpp completed but did not produce transcript text."},
    };
    for (const auto& c : cases) {
        auto runner = std::make_shared<testing::ScriptedProcessRunner>();
        runner->respond = [&](const testing::RecordedProcessRun& run) {
            // Checked inside the callback because the working folder exists only while the tool
            // runs; by the time transcribe has returned it is gone.
            EXPECT_TRUE(fs::exists(run.arguments.at(3))) << "the audio is written before the tool runs";
            // Argument 6 is the value after "-of", a path without extension, and the tool adds
            // ".txt" to it. The engine has to look for the file under that longer name.
            if (c.transcriptFile) writeFile(run.arguments.at(6) + ".txt", *c.transcriptFile);
            return c.result;
        };
        std::string text;
        const std::string error = textOf([&] { text = settled(engine(runner).transcribe(request("en"))).text; });
        EXPECT_EQ(error.empty() ? text : error, c.expected) << c.name;
        expectNoWorkingFolder();
    }
    // Without audio the request is refused before a tool is started, so the runner must have
    // recorded nothing.
    auto runner = std::make_shared<testing::ScriptedProcessRunner>();
    EXPECT_EQ(textOf([&] { settled(engine(runner).transcribe(testing::localRequest("w", "en", 0))); }),
              "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected.");
    EXPECT_TRUE(runner->runs.empty());
}

TEST(WhisperCPPTranscriptTest, CleansTheToolsText) {
    struct Case {
        std::string text;
        std::string cleaned;
    };
    // A filled bracket at the start of a line is dropped, blank lines and log lines go, and what
    // remains is joined with single spaces. Log prefixes count only at the start of a line and in
    // any letter case: "WHISPER_INIT: x" disappears, while "set the domain: example.com" stays
    // even though it contains "main:". An empty "[]" is kept as text.
    const Case cases[] = {
        {"[00:00:00.000 --> 00:00:02.000]  hello\n\nworld   \nwhisper_print_timings: total", "hello world"},
        {"first\r\nsecond", "first second"},
        {"one\u2028two\u2029three\u0085four\vfive\fsix", "one two three four five six"},
        {"main: processing\nWHISPER_INIT: x\nSystem_Info: y\nwhisper_model_load: z\n  [t] kept", "kept"},
        {"set the domain: example.com", "set the domain: example.com"},
        {"see main: the street", "see main: the street"},
        {"spaced   \t out", "spaced out"},
        {"[]not a bracket", "[]not a bracket"},
        {" \n \r\n ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WhisperCPPTranscriptionEngine::cleanedTranscript(c.text), c.cleaned) << c.text;
}

class WhisperCPPToolIntegrationTest : public WhisperCPPEngineIntegrationTest {
protected:
    // Gives "" for a file that does not exist, since getline then leaves the new string untouched.
    // Rows where the tool never reads the audio rely on this.
    std::string line(const fs::path& file) {
        std::ifstream in(file);
        std::string text;
        std::getline(in, text);
        return text;
    }
    // The fake tool records one argument per line and leaves out its own name, so the indexes
    // match those of a scripted run's arguments: 1 is the model and 3 the audio file.
    std::vector<std::string> lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> all;
        for (std::string text; std::getline(in, text);) all.push_back(text);
        return all;
    }
};

TEST_F(WhisperCPPToolIntegrationTest, TranscribesThroughTheRealRunnerAndAFakeTool) {
    struct Case {
        std::string name;
        std::optional<std::string> model;  // the model file's text
        std::optional<std::string> language;
        bool translate;
        std::string expected;  // the text, or the error's
        std::vector<std::string> tail;
        bool readsAudio;
    };
    const std::string tool = platform::testing::fixturePath("fake-bin/whisper-cli").string();
    // The model file steers the fake tool. After a first line `fake-ggml`, the following lines
    // come back as the transcript, or `fail-inference` makes it exit with 10; a missing file or
    // another first line gives status 3. The unknown language shows a tool that exits with 0 and
    // still writes no text, which has to be reported as an error.
    const Case cases[] = {
        {"segments", "fake-ggml\nHello there.\nGeneral Kenobi.", "en", false, "Hello there. General Kenobi.", {"-l", "en"}, true},
        {"Chinese into English", "fake-ggml\nthe text", "zh-Hant", true, "the text", {"-l", "zh", "-tr"}, true},
        {"automatic", "fake-ggml\nauto", "auto", false, "auto", {}, true},
        {"no model", std::nullopt, "en", false, "whisper.cpp transcription failed with exit status 3: error: failed to initialize whisper context",
         {"-l", "en"}, false},
        {"not a model", "something else\nwords", "en", false,
         "whisper.cpp transcription failed with exit status 3: error: failed to initialize whisper context", {"-l", "en"}, false},
        {"inference fails", "fake-ggml\nfail-inference", "en", false,
         "whisper.cpp transcription failed with exit status 10: " + tool + ": failed to process audio", {"-l", "en"}, true},
        {"unknown language", "fake-ggml\nwords", "xx", false, "whisper.cpp completed but did not produce transcript text.", {"-l", "xx"},
         false},
    };
    for (const auto& c : cases) {
        const fs::path model = work / "model.bin";
        // Both files may remain from the previous row. An old model would spoil the row that needs
        // none, and an old `.wavinfo` would make it look as if the tool had read audio when it had
        // stopped earlier.
        fs::remove(model);
        fs::remove(model.string() + ".wavinfo");
        if (c.model) writeFile(model, *c.model + "\n");
        TranscriptionProviderOptions options;
        if (c.translate) options["translate_to_english"] = TranscriptionProviderOptionValue::boolean(true);
        auto runner = std::make_shared<FoundationSonatraProcessRunner>();
        std::string text;
        const std::string error = textOf([&] { text = run(engine(runner, tool).transcribe(request(c.language, options))).text; });
        EXPECT_EQ(error.empty() ? text : error, c.expected) << c.name;

        const auto argv = lines(model.string() + ".argv");
        ASSERT_GE(argv.size(), 11u) << c.name;
        EXPECT_EQ(argv[1], model.string());
        EXPECT_EQ(fs::path(argv[3]).filename(), "input.wav");
        EXPECT_EQ(argv[9], "-t");
        EXPECT_EQ(argv[10], "3");
        // Eleven arguments, indexes 0 to 10, are the same for each run and end with the thread
        // count. The language and translation flags are what follows.
        EXPECT_EQ(std::vector<std::string>(argv.begin() + 11, argv.end()), c.tail) << c.name;
        EXPECT_EQ(line(model.string() + ".wavinfo"), c.readsAudio ? "16000 1 16 960" : "") << c.name;
        expectNoWorkingFolder();
    }
}

// Spins the event loop until `condition` holds; false after a hang guard of 30 s.
bool until(const std::function<bool()>& condition) {
    // Real time, not the tests' own clock, which moves only when a test advances it: child
    // processes start and exit in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The outcome of a run arrives through the event loop, so a plain sleep would wait in
        // vain. The short pause after it keeps the loop from using a whole core.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A request's tool must not outlive it: a cancel, or a run past the time its audio allows, ends
// the tool (and what ignores SIGTERM once the grace time has passed), and the call ends with it.
TEST_F(WhisperCPPToolIntegrationTest, ACancelOrTheTimeLimitEndsTheTool) {
    struct Case {
        std::string name;
        bool ignoresTermination;
        bool cancelled;  // else the time limit runs out
        std::string expected;
    };
    const Case cases[] = {
        {"cancelled", false, true, "cancelled"},
        {"cancelled, ignoring SIGTERM", true, true, "cancelled"},
        {"past the time limit", false, false, "whisper.cpp did not finish within 90 seconds and was stopped."},
        {"past the time limit, ignoring SIGTERM", true, false, "whisper.cpp did not finish within 90 seconds and was stopped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pidFile = work / "tool.pid";
        fs::remove(pidFile);
        const fs::path tool = work / "slow-whisper-cli";
        // The process id is written to a second name and then moved, so the awaited file never
        // appears half written and stoi has a number to read. `exec` keeps the process id, so the
        // recorded number is that of the sleeping process, and a signal ignored through `trap ''`
        // stays ignored across it.
        writeFile(tool, std::string("#!/bin/sh\n") + (c.ignoresTermination ? "trap '' TERM\n" : "") + "echo $$ > '" + pidFile.string() +
                            ".new'\nmv '" + pidFile.string() + ".new' '" + pidFile.string() + "'\nexec sleep 300\n",
                  fs::perms::owner_all);
        auto built = request("en");
        built.audioFrames = {AudioWAVEncoder::silentPCMFrame(16000, 3000)};
        base::CancellationToken token;
        // The engine and its runner are temporaries of this statement, while the transcription
        // goes on after it. The running call has to keep alive what it still needs.
        const auto outcome = testing::launch(engine(std::make_shared<FoundationSonatraProcessRunner>(), tool).transcribe(built, token));
        // Waiting for the file ensures that the tool is running, and that its trap is set, before
        // anything tries to stop it. The trap line comes before the one that writes the id.
        ASSERT_TRUE(until([&] { return fs::exists(pidFile); }));
        const int pid = std::stoi(line(pidFile));

        if (c.cancelled) {
            token.cancel();
        } else {
            // Two steps on either side of the limit: at 89 s the tool must still run, and 89 + 1.1
            // = 90.1 s is past the 90 s named in the message. Events are processed in between so
            // that a timer set too early would show.
            clock.advance(platform::Duration(89));
            QCoreApplication::processEvents();
            EXPECT_FALSE(platform::testing::processHasEnded(pid)) << "stopped before its time limit";
            clock.advance(platform::Duration(1.1));  // the limit passes 0.1 s before the end
        }
        if (c.ignoresTermination) {
            // The steps of 0.4 and 0.6 add up to the full grace time. After the first, both the
            // tool and the call must still be going, because the call may not return while its
            // tool lives; after the second, the tool is killed outright.
            clock.advance(platform::ChildProcess::terminationGrace * 0.4);
            EXPECT_FALSE(platform::testing::processHasEnded(pid)) << "killed before its grace time";
            EXPECT_FALSE(outcome->done);
            clock.advance(platform::ChildProcess::terminationGrace * 0.6);
        }
        ASSERT_TRUE(until([&] { return outcome->done; }));
        EXPECT_TRUE(platform::testing::processHasEnded(pid));
        if (c.cancelled) {
            EXPECT_TRUE(outcome->failedWith<base::CancellationError>()) << outcome->errorText();
        } else {
            EXPECT_EQ(outcome->errorText(), c.expected);
        }
        expectNoWorkingFolder();
        // Reached with a live process only when a check above has failed. Without it the script
        // would sleep on for up to 300 s after the test.
        if (!platform::testing::processHasEnded(pid)) ::kill(pid, SIGKILL);
    }
}

// What the tool started outside its process group and session ends with a cancel too.
TEST(FoundationSonatraProcessRunnerIntegrationTest, ACancelEndsWhatTheToolStarted) {
    // This test has no fixture to set up the application object that Qt's event loop needs.
    platform::testing::ensureApplication();
    const TemporaryDirectory folder;
    const platform::testing::EscapingProcesses escaping(folder.path());
    const fs::path tool = folder / "whisper-cli";
    // The escaping processes start in the background, and the script then turns into a long sleep.
    // The tool is thus still alive at the cancel, which has to reach both it and its descendants.
    writeFile(tool, "#!/bin/sh\n(" + escaping.command() + ") &\nexec sleep 300\n", fs::perms::owner_all);
    base::CancellationToken token;
    const auto outcome = testing::launch(FoundationSonatraProcessRunner().run(tool, {}, token));
    ASSERT_TRUE(platform::testing::eventually([&] {
        QCoreApplication::processEvents();
        return !escaping.pids().empty();
    }));
    // Taken before the cancel, so that the survivors are looked up among processes known to have
    // started.
    const std::vector<int> pids = escaping.pids();
    token.cancel();
    EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the cancel";
    EXPECT_FALSE(escaping.acted());
    EXPECT_TRUE(platform::testing::eventually([&] {
        QCoreApplication::processEvents();
        return outcome->done;
    }));
}

// A tool that finds the disk full writes an empty transcript or none, and may fail with it.
TEST_F(WhisperCPPEngineIntegrationTest, AFullDiskIsNamedAsTheReason) {
    TemporaryDirectory mountPoint;
    // A file system of 256 KiB can be filled without touching the real disk. If the mount fails,
    // the assertion returns before the guard below exists, so nothing is unmounted.
    ASSERT_EQ(::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno) << " (the test needs root)";
    struct Unmount {
        const fs::path& path;
        // Runs on each way out of the test, including a failed assertion. It is declared after the
        // temporary folder and so is destroyed before it, and MNT_DETACH lets the unmount succeed
        // even while a file there is still open.
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint.path()};
    struct Case {
        std::string name;
        SonatraProcessResult result;
        bool writesEmptyTranscript;
    };
    const Case cases[] = {
        {"an empty transcript, status 0", {0, "", ""}, true},
        {"no transcript, status 0", {0, "", ""}, false},
        {"no transcript, status 1", {1, "", "failed to write"}, false},
    };
    for (const auto& c : cases) {
        auto runner = std::make_shared<testing::ScriptedProcessRunner>();
        runner->respond = [&](const testing::RecordedProcessRun& run) {
            // The filler lies in the engine's working folder, so it disappears with that folder
            // and the next row starts on an empty disk.
            std::ofstream filler(fs::path(run.arguments.at(3)).parent_path() / "filler");
            // Flushing after each block makes a full disk show at once as a failed stream, which
            // ends the loop. At 4096 bytes a block that takes at most 64 rounds for 256 KiB.
            for (const std::string block(4096, 'x'); filler << block && filler.flush();) {
            }
            if (c.writesEmptyTranscript) std::ofstream(run.arguments.at(6) + ".txt");
            return c.result;
        };
        WhisperCPPTranscriptionEngine onFullDisk("w", work / "model.bin", "/opt/whisper-cli", runner, mountPoint.path());
        const std::string error = textOf([&] { settled(onFullDisk.transcribe(request("en"))); });
        // The full disk is named even where the tool exits with 1 and writes "failed to write", so
        // this reason takes precedence over the message built from status and stderr.
        EXPECT_EQ(error, "whisper.cpp could not write its transcript: the disk is full. Free some space and try again.") << c.name;
        EXPECT_TRUE(fs::is_empty(mountPoint.path())) << c.name;
    }
}

TEST(WhisperCPPWorkingFolderIntegrationTest, TheFoldersAKilledRunLeftAreRemovedAndNothingElse) {
    TemporaryDirectory temporary;
    TemporaryDirectory outside;
    writeFile(outside / "kept.txt", "not the program's");
    // What decides is the name prefix together with being a real folder. One with files and an
    // empty one without a UUID in its name both go; a plain file and a symbolic link with the same
    // prefix stay, and the link's target keeps its contents.
    const fs::path left = temporary / ("Mirelune-Whisper-" + base::UUID::random().uuidString());
    writeFile(left / "input.wav", "audio");
    writeFile(left / "transcript.txt", "text");
    fs::create_directories(temporary / "Mirelune-Whisper-empty");
    writeFile(temporary / "Mirelune-Whisper-file", "a file, not a working folder");
    fs::create_directory_symlink(outside.path(), temporary / "Mirelune-Whisper-link");
    fs::create_directories(temporary / "Other");

    WhisperCPPTranscriptionEngine::removeAbandonedWorkingFolders(temporary.path());
    std::set<std::string> remaining;
    for (const auto& entry : fs::directory_iterator(temporary.path())) remaining.insert(entry.path().filename().string());
    EXPECT_EQ(remaining, (std::set<std::string>{"Mirelune-Whisper-file", "Mirelune-Whisper-link", "Other"}));
    EXPECT_TRUE(fs::exists(outside / "kept.txt"));
    // A temporary folder that does not exist must be accepted without an exception.
    WhisperCPPTranscriptionEngine::removeAbandonedWorkingFolders(temporary / "missing");
}

TEST(FoundationSonatraProcessRunnerIntegrationTest, RunsChildrenToTheirEnd) {
    struct Case {
        std::string name;
        fs::path program;
        std::vector<std::string> arguments;
        SonatraProcessResult expected;
    };
    // More than a pipe holds by default on Linux, 64 KiB. The child fills stdout and then stderr,
    // so a runner that waited for the exit before reading, or drained stderr to its end first,
    // would hang.
    const std::string big(300000, 'a');
    const std::string bigError(300000, 'b');
    // A non-zero status is returned as a result and not thrown. Output that is not UTF-8 becomes
    // an empty string for that stream alone: the byte 0xFF on stdout leaves "fine" on stderr
    // intact.
    const Case cases[] = {
        {"both streams past a pipe's size",
         "/bin/sh",
         {"-c", "head -c 300000 /dev/zero | tr '\\0' a; head -c 300000 /dev/zero | tr '\\0' b >&2"},
         {0, big, bigError}},
        {"one line on stderr and status 3", "/bin/sh", {"-c", "echo 'went wrong' >&2; exit 3"}, {3, "", "went wrong\n"}},
        {"stdout that is not UTF-8", "/bin/sh", {"-c", "printf '\\377'; printf 'fine' >&2"}, {0, "", "fine"}},
        {"no arguments, inherited folder", "/bin/pwd", {}, {0, fs::current_path().string() + "\n", ""}},
    };
    for (const auto& c : cases) {
        FoundationSonatraProcessRunner runner;
        EXPECT_EQ(run(runner.run(c.program, c.arguments, {})), c.expected) << c.name;
    }
    FoundationSonatraProcessRunner runner;
    // A program that cannot be started has no exit status, so this is an exception instead. Its
    // message has to name both the path and the system's reason.
    const std::string failure = textOf([&] { run(runner.run("/nonexistent/whisper-cli", {}, {})); });
    EXPECT_NE(failure.find("/nonexistent/whisper-cli"), std::string::npos) << failure;
    EXPECT_NE(failure.find("No such file or directory"), std::string::npos) << failure;
}

TEST(SonatraProcessResultTest, ComparesAndHashesEveryField) {
    const SonatraProcessResult base{1, "out", "err"};
    // Each entry changes one field of the base value, so a field left out of the comparison or of
    // the hash makes exactly its own entry fail.
    const SonatraProcessResult differing[] = {{2, "out", "err"}, {1, "other", "err"}, {1, "out", "other"}};
    const std::hash<SonatraProcessResult> hash;
    EXPECT_EQ(base, (SonatraProcessResult{1, "out", "err"}));
    EXPECT_EQ(hash(base), hash(SonatraProcessResult{1, "out", "err"}));
    for (const auto& other : differing) {
        EXPECT_NE(base, other);
        EXPECT_NE(hash(base), hash(other));
    }
}

}  // namespace
}  // namespace sonatra

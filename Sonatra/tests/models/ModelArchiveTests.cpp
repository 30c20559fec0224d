/*
 * Installs model archives packed with the system's tar and zip, then checks which files the
 * manager leaves behind. The fixture packs one small tree both ways; install copies an archive to
 * its ".partial" name under the models folder and runs the manager's installation until it ends.
 * Tests then look for the finished folder, the ".partial" file and the ".extracting" work folder,
 * which together show how far the installation got.
 */
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/models/SonatraModelDownloadError.h>
#include <sonatra/models/TranscriptionModelManager.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::LocalTranscriptionModelDescriptor;

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void shell(const std::string& command) {
    const auto result = platform::testing::runCommand(command);
    ASSERT_EQ(result.exitStatus, 0) << command << ": " << result.output;
}

class ModelArchiveIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        writeText(source / "top/weights.bin", "weights");
        writeText(source / "top/config.json", "{}");
        // Packing from inside source gives member names that begin with top/ instead of the
        // temporary folder's path, as the checks on the installed folder expect.
        shell("cd '" + source.string() + "' && tar -czf '" + (folder / "model.tgz").string() + "' top && zip -qr '" +
              (folder / "model.zip").string() + "' top");
    }

    LocalTranscriptionModelDescriptor model(std::string filename, std::optional<std::string> url) {
        LocalTranscriptionModelDescriptor d;
        d.id = "archived";
        d.filename = std::move(filename);
        if (url) d.downloadURL = base::URL::parse(*url);
        d.isDirectory = true;
        d.engineType = LocalTranscriptionEngineType::parakeet;
        d.artifactFormat = LocalTranscriptionArtifactFormat::cantorelModule;
        return d;
    }
    void install(const LocalTranscriptionModelDescriptor& d, const fs::path& archive, ModelArchiveTools tools = {}) {
        fs::create_directories(root);
        // The archive is copied, not moved: a successful installation removes the ".partial" file,
        // and a test may install the same archive again.
        fs::copy_file(archive, root / (d.filename + ".partial"), fs::copy_options::overwrite_existing);
        TranscriptionModelManager manager(root, {d}, std::make_shared<URLSessionSonatraHTTPClient>(), nullptr, nullptr, *defaults, tools);
        platform::testing::run(manager.installDirectoryArchive(root / (d.filename + ".partial"), d));
    }
    // Hands back the error that install throws; an exception of another type passes through and
    // fails the test. If nothing is thrown, the test is marked failed and status 0 merely fills
    // the return value.
    SonatraModelDownloadError installFailure(const LocalTranscriptionModelDescriptor& d, const fs::path& archive, ModelArchiveTools tools = {}) {
        try {
            install(d, archive, tools);
        } catch (const SonatraModelDownloadError& error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return SonatraModelDownloadError::httpStatus(0);
    }

    // Declared first, because source and root are built from it and members are initialised in
    // this order.
    platform::testing::TemporaryDirectory folder;
    fs::path source = folder / "source";
    fs::path root = folder / "Models";
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
};

TEST_F(ModelArchiveIntegrationTest, ChoosesTheToolByNameThenAddress) {
    struct Row {
        const char* name;
        std::string filename;
        std::optional<std::string> url;
        std::string archive;
    };
    // The file name decides first: "m.tar.gz" picks tar although the address ends in .zip. A name
    // such as "m" says nothing, so the address decides, ignoring case, and zip is used when that
    // tells nothing either.
    const Row rows[] = {
        {"capital tgz in the address", "m", "https://hub.example/r/MODEL.TGZ", "model.tgz"},
        {"tar.gz file name over a zip address", "m.tar.gz", "https://hub.example/r/model.zip", "model.tgz"},
        {"neither is zip", "m", "https://hub.example/r/model.bin", "model.zip"},
        {"no address is zip", "m", std::nullopt, "model.zip"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        const auto d = model(row.filename, row.url);
        install(d, folder / row.archive);
        EXPECT_TRUE(fs::exists(root / row.filename / "top/weights.bin"));  // one top-level folder stays as it is
        EXPECT_FALSE(fs::exists(root / (row.filename + ".partial")));
        EXPECT_FALSE(fs::exists(root / (row.filename + ".extracting")));
    }
}

TEST_F(ModelArchiveIntegrationTest, ReplacesAnInstalledFolderWhole) {
    // The archive lacks this file, so it would survive if the new contents were merged into the
    // old folder.
    writeText(root / "m/old.bin", "old");
    install(model("m", "https://hub.example/model.tgz"), folder / "model.tgz");
    EXPECT_FALSE(fs::exists(root / "m/old.bin"));
    EXPECT_TRUE(fs::exists(root / "m/top/config.json"));
}

TEST_F(ModelArchiveIntegrationTest, CorruptArchiveKeepsThePartialAndReportsTheTool) {
    writeText(folder / "corrupt.tgz", "this is no archive");
    const auto d = model("m", "https://hub.example/model.tgz");
    const auto error = installFailure(d, folder / "corrupt.tgz");
    EXPECT_EQ(error.kind(), SonatraModelDownloadError::Case::archiveExtractionFailed);
    // The payload holds text for this case, and the word gzip in it shows that the unpacking
    // program's own complaint reaches the caller.
    EXPECT_NE(std::get<std::string>(error.payload()).find("gzip"), std::string::npos) << error.what();
    EXPECT_FALSE(fs::exists(root / "m.extracting"));
    EXPECT_TRUE(fs::exists(root / "m.partial"));
}

TEST_F(ModelArchiveIntegrationTest, ToolOutputIsRedacted) {
    writeText(folder / "tool.sh", "#!/bin/sh\necho 'Authorization: Bearer x' >&2\nexit 2\n");
    fs::permissions(folder / "tool.sh", fs::perms::owner_all);
    const auto error = installFailure(model("m", "https://hub.example/model.tgz"), folder / "model.tgz", {.tar = folder / "tool.sh"});
    EXPECT_EQ(error, SonatraModelDownloadError::archiveExtractionFailed("Authorization: Bearer [REDACTED]\n"));
}

TEST_F(ModelArchiveIntegrationTest, MembersThatClimbOutStayInside) {
    // Members "../escape-target" and an absolute path, whose files are gone before unpacking.
    writeText(source / "escape-target", "x");
    writeText(source / "absolute-target", "x");
    fs::create_directories(source / "inner");
    // -P keeps the leading "../" and "/" in member names, which tar would otherwise strip while
    // packing. Seen from inner, "../escape-target" is the file in source.
    shell("cd '" + (source / "inner").string() + "' && tar -czPf '" + (folder / "escape.tgz").string() + "' ../escape-target '" +
          (source / "absolute-target").string() + "'");
    fs::remove(source / "escape-target");
    fs::remove(source / "absolute-target");
    try {
        install(model("m", "https://hub.example/escape.tgz"), folder / "escape.tgz");
    } catch (const SonatraModelDownloadError&) {
        // tar may refuse such members outright; either way nothing lands outside
    }
    EXPECT_FALSE(fs::exists(source / "escape-target"));
    EXPECT_FALSE(fs::exists(source / "absolute-target"));
    // Unpacked in m.extracting, one level below root, "../escape-target" would land here.
    EXPECT_FALSE(fs::exists(root / "escape-target"));
}

TEST_F(ModelArchiveIntegrationTest, ALinkPointingOutOfTheFolderIsRefused) {
    struct Row {
        const char* name;
        std::string target;  // of the link top/link, relative to it
        bool refused;
    };
    // A target is judged by where it ends: "../top/config.json" leaves top but comes back inside
    // the archive, so two dots alone are no ground for refusal.
    const Row rows[] = {
        {"to a file of the user", "../../../../secret.txt", true},
        {"absolute", "/etc/passwd", true},
        {"to a sibling", "weights.bin", false},
        {"up and back in", "../top/config.json", false},
    };
    writeText(folder / "secret.txt", "secret");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        // create_symlink fails if the name is taken, so the previous row's link goes first; remove
        // takes away the link itself, not its target.
        fs::remove(source / "top/link");
        fs::create_symlink(row.target, source / "top/link");
        shell("cd '" + source.string() + "' && tar -czf '" + (folder / "linked.tgz").string() + "' top");
        const auto d = model("m", "https://hub.example/linked.tgz");
        if (row.refused) {
            const auto error = installFailure(d, folder / "linked.tgz");
            EXPECT_EQ(error, SonatraModelDownloadError::archiveExtractionFailed("The archive holds a link that points outside it: top/link"));
            EXPECT_FALSE(fs::exists(root / "m"));
            EXPECT_FALSE(fs::exists(root / "m.extracting"));
        } else {
            install(d, folder / "linked.tgz");
            EXPECT_TRUE(fs::is_symlink(root / "m/top/link"));
        }
    }
}

TEST_F(ModelArchiveIntegrationTest, AFileNameThatIsNotOnePlainComponentIsRefusedAtOnce) {
    // The name is joined to root: "" and "." would mean root itself, ".." and "../elsewhere" leave
    // it, "sub/model" has two components, and an absolute path would replace root altogether. The
    // constructor already throws, before a download is asked for.
    for (const std::string name : {"", ".", "..", "../elsewhere", "sub/model", "/abs"}) {
        EXPECT_THROW(TranscriptionModelManager(root, {model(name, std::nullopt)}, nullptr, nullptr, nullptr, *defaults), std::invalid_argument)
            << name;
    }
    EXPECT_NO_THROW(TranscriptionModelManager(root, {model("ggml-base.bin", std::nullopt)}, nullptr, nullptr, nullptr, *defaults));
    EXPECT_FALSE(fs::exists(root));
}

}  // namespace
}  // namespace sonatra

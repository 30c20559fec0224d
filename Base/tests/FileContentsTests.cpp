/*
 * Reads files back through two pairs of functions: readFile and readTextFile throw a
 * FileReadError, while their IfReadable forms give nullopt. Regular files must come back byte for
 * byte; a missing path, a directory, a FIFO and a device must be refused with the right errno
 * value and message.
 */
#include <base/FileContents.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FileContentsTest, ReadsEveryByteOfARegularFile) {
    platform::testing::TemporaryDirectory folder;
    // The length 11 covers the ten written bytes and the literal's closing NUL. Without a length
    // the string would be empty, as its first byte is NUL.
    std::string binary = std::string("\0head\0\r\n\xFF\xFE", 11);
    for (int i = 0; binary.size() < 200'000; ++i) binary.push_back(static_cast<char>(i % 7 == 0 ? 0 : i));  // several read blocks
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {{"empty.txt", ""}, {"text.txt", "line one\nline two"}, {"binary.bin", binary}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.path() / c.name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read.
        std::ofstream(file, std::ios::binary) << c.contents;
        EXPECT_EQ(base::readTextFile(file), c.contents);
        EXPECT_EQ(base::readFile(file), base::Bytes(c.contents.begin(), c.contents.end()));
        EXPECT_EQ(base::readTextFileIfReadable(file), c.contents);
        EXPECT_EQ(base::readFileIfReadable(file), base::Bytes(c.contents.begin(), c.contents.end()));
    }
    // Its reported size is 0 although reading yields text, so a reader that trusted the size would
    // return nothing.
    EXPECT_FALSE(base::readTextFile("/proc/self/status").empty()) << "a file that reports no size";
}

TEST(FileContentsTest, AMissingFolderOrSpecialFileIsAnErrorNamingTheFile) {
    platform::testing::TemporaryDirectory folder;
    const fs::path fifo = folder.path() / "pipe";
    // Without the FIFO its case would meet ENOENT instead of EINVAL, so the test stops here if it
    // cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path file;
        int code;
        const char* reason;
    };
    const Case cases[] = {
        {folder.path() / "absent.txt", ENOENT, "No such file or directory"},
        {folder.path(), EISDIR, "Is a directory"},
        {fifo, EINVAL, "it is not a regular file"},  // refused at once: a FIFO would wait for a writer
        {"/dev/zero", EINVAL, "it is not a regular file"},  // a device would never end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            base::readFile(c.file);
            ADD_FAILURE() << "read";
        } catch (const base::FileReadError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.isMissing(), c.code == ENOENT);
            EXPECT_EQ(error.message(), "The file " + c.file.string() + " could not be read: " + c.reason + ".");
        }
        EXPECT_THROW(base::readTextFile(c.file), base::FileReadError);
        EXPECT_EQ(base::readFileIfReadable(c.file), std::nullopt);
        EXPECT_EQ(base::readTextFileIfReadable(c.file), std::nullopt);
    }
}

}  // namespace

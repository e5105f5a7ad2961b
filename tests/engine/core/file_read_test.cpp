// Reading files from outside the game: regular files only, never more than the caller's cap.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/FileRead.h"
#include "tests/support/TempFolder.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& bytes) {
        folder_.write(name, bytes);
        return folder_ / name;
    }
    test::TempFolder folder_{"file-read"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(FileReadTest, ReadsAWholeRegularFileUpToItsCap) {
    fs::path file = write("script.json", "{\"events\": []}");
    FileTextResult text = readFileText(file, 14);
    ASSERT_TRUE(text.ok()) << text.error;
    EXPECT_EQ(text.text, "{\"events\": []}");

    FileReadResult bytes = readFileBytes(write("empty.png", ""), 10);
    ASSERT_TRUE(bytes.ok()) << bytes.error;
    EXPECT_TRUE(bytes.bytes.empty());

    FileTextResult tooLarge = readFileText(file, 13);
    EXPECT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error, "is larger than 13 bytes");
    EXPECT_TRUE(tooLarge.text.empty());
}

TEST_F(FileReadTest, AnythingButARegularFileIsRefusedWithoutWaitingOnIt) {
    fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* error;
    } cases[] = {
        {dir_ / "missing.json", "does not exist"},
        {dir_, "is a folder, not a regular file"},
        // Opened for reading without a writer, a FIFO would block here for ever.
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        FileTextResult read = readFileText(c.path, std::size_t{1} << 20);
        EXPECT_EQ(read.error, c.error);
        EXPECT_TRUE(read.text.empty());
    }
}

TEST_F(FileReadTest, AFileLargerThanItClaimsIsStillCapped) {
    // Files under /proc say they are empty and hold more: the cap holds on what is read.
    const fs::path claimsEmpty = "/proc/self/maps";
    ASSERT_EQ(fs::file_size(claimsEmpty), 0u);
    FileReadResult capped = readFileBytes(claimsEmpty, 16);
    EXPECT_EQ(capped.error, "is larger than 16 bytes");
    FileReadResult whole = readFileBytes(claimsEmpty, std::size_t{16} << 20);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_GT(whole.bytes.size(), 16u);
}

}  // namespace
}  // namespace dw

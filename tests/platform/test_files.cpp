// Text files, whole-file bytes, path parts and folder listings.
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

using Lines = std::vector<std::string>;

// Each test gets its own TempFolder, so files from one test never show in another. List and
// ReadLines turn the platform's listing and reader into vectors of strings, so a whole result can
// be compared in one EXPECT_EQ.
class FilesTest : public ::testing::Test {
protected:
    // Gives the names that match the pattern, in the order the listing returns them. A folder gets
    // "/", and any entry for which EntryIsFile is false gets "!", so a folder shows as "name/!".
    Lines List(const std::string& pattern = "*")
    {
        Lines names;
        DirectoryListing listing;
        EXPECT_TRUE(listing.Examine(tmp.Dir(), pattern));
        while (listing.Next())
            names.push_back(listing.EntryName() + (listing.EntryIsFolder() ? "/" : "") +
                            (listing.EntryIsFile() ? "" : "!"));
        // Once Next has returned false, the name must be empty again, so no stale name from the
        // last entry is left behind.
        EXPECT_EQ(listing.EntryName(), "");
        return names;
    }
    // Calls ReadLine until Eof. A last piece with no line break still counts as a line, and an
    // empty file gives no lines at all.
    static Lines ReadLines(const std::string& path)
    {
        Lines lines;
        TextFileReader reader;
        EXPECT_TRUE(reader.Open(path));
        while (!reader.Eof())
            lines.push_back(reader.ReadLine());
        return lines;
    }
    TempFolder tmp;
};

}  // namespace

TEST_F(FilesTest, ReaderSplitsAtCrOrLfAndConvertsWindows1252)
{
    // CR alone, LF alone and CR LF each end one line, and the final "four" has no break after it.
    EXPECT_EQ(ReadLines(tmp.Put("a", "one\rtwo\nthree\r\nfour")), (Lines{"one", "two", "three", "four"}));
    // CR LF counts as one break, so the blank line in the middle is a single empty line. The
    // trailing LF adds no empty line at the end, which leaves three lines.
    EXPECT_EQ(ReadLines(tmp.Put("b", "x\r\n\r\ny\n")), (Lines{"x", "", "y"}));
    // LF followed by CR is not one pair but two breaks, so the result is two empty lines.
    EXPECT_EQ(ReadLines(tmp.Put("c", "\n\r")), (Lines{"", ""}));
    // Single bytes from the Windows code page come back as multi-byte UTF-8 sequences, while the
    // ASCII letters and the space pass through as they are.
    EXPECT_EQ(ReadLines(tmp.Put("ansi", "\x80 caf\xE9\r\n\x93q\x94")),
              (Lines{"\xE2\x82\xAC caf\xC3\xA9", "\xE2\x80\x9Cq\xE2\x80\x9D"}));

    TextFileReader reader;
    ASSERT_TRUE(reader.Open(tmp.Put("d", "")));
    // An empty file is at Eof at once, and ReadLine there gives "" rather than failing.
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_FALSE(reader.Open(tmp.Path("missing")));
    // A folder cannot be opened as a text file, just as a missing path cannot.
    EXPECT_FALSE(reader.Open(tmp.Dir()));
}

TEST_F(FilesTest, ReaderAcrossBufferBoundaries)
{
    // A CR LF whose two bytes land in different reads, then many lines.
    std::string big(65535, 'a');
    // The CR sits at offset 65535 and the LF at 65536. If they were counted as two breaks, an
    // extra empty line would shift every later index.
    big += "\r\nb\r\n";
    for (int i = 0; i < 100000; i++)
        big += "line " + std::to_string(i) + "\r\n";
    Lines lines = ReadLines(tmp.Put("big", big + "last"));
    // The count is one long line, plus "b", plus 100000 numbered lines, plus "last": 1 + 1 +
    // 100000 + 1 = 100003.
    ASSERT_EQ(lines.size(), 100003u);
    EXPECT_EQ(lines[0].size(), 65535u);
    EXPECT_EQ(lines[1] + "|" + lines[2] + "|" + lines[100001] + "|" + lines[100002], "b|line 0|line 99999|last");
}

TEST_F(FilesTest, ReaderBytesSeekAndLength)
{
    // The marker bytes at the start, in the middle and at the last byte give each seek a known
    // value to land on.
    std::string big(200000, 'x');
    big[0] = 'A';
    big[150000] = 'M';
    big[199999] = 'Z';
    TextFileReader reader;
    ASSERT_TRUE(reader.Open(tmp.Put("bytes", big)));
    EXPECT_EQ(reader.Length(), 200000);
    EXPECT_EQ(reader.ReadByte(), 'A');
    reader.Seek(150000);  // beyond the buffer
    EXPECT_EQ(reader.ReadByte(), 'M');
    // The last byte is 199999. Once it has been read the reader is at Eof.
    reader.Seek(199999);
    EXPECT_EQ(reader.ReadByte(), 'Z');
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ReadByte(), 0) << "a read at the end gives 0";
    // A seek past the end is allowed, and a read there still gives 0 rather than failing.
    reader.Seek(500000);
    EXPECT_EQ(reader.ReadByte(), 0) << "and so does one past it";
    // Seeking back to the start clears Eof.
    reader.Seek(0);
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.ReadByte(), 'A');
}

TEST_F(FilesTest, WriterCreateAppendAndConversion)
{
    // The old content is longer than what gets written, so the exact result shows that Create
    // truncates the file.
    std::string path = tmp.Put("out.txt", "old content that is longer");
    TextFileWriter writer;
    ASSERT_TRUE(writer.Create(path));
    writer.Write("\xE2\x82\xAC caf\xC3\xA9 \xCE\xA9\r\n");  // euro, é, omega
    // WriteBytes writes its bytes with no conversion. Write put one byte per character, and the
    // character with no single byte came out as "?", as the expected content shows.
    writer.WriteBytes("\xC3\xA9");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(TempFolder::Read(path), "\x80 caf\xE9 ?\r\n\xC3\xA9");
    // Append keeps what the file holds and writes after it.
    ASSERT_TRUE(writer.Append(path));
    writer.Write("more");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(TempFolder::Read(path), "\x80 caf\xE9 ?\r\n\xC3\xA9more");
    // Append on a path that does not exist creates the file.
    ASSERT_TRUE(writer.Append(tmp.Path("new.txt")));
    writer.Write("x");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(TempFolder::Read(tmp.Path("new.txt")), "x");

    // An empty path, a folder and a path inside a missing folder each make Create fail.
    for (std::string bad : {std::string(), tmp.Dir(), tmp.Path("no/such/folder.txt")})
        EXPECT_FALSE(writer.Create(bad)) << bad;
    EXPECT_FALSE(writer.Append(""));
    // The writer was already closed above, so this Close has nothing to close and returns false.
    EXPECT_FALSE(writer.Close());  // nothing open
    // /dev/full opens but refuses writes for lack of space. The 100000 bytes may sit in a buffer
    // until Close, so Close has to report the failure. Where the device cannot be opened, this
    // check is skipped.
    if (writer.Create("/dev/full")) {
        writer.Write(std::string(100000, 'x'));
        EXPECT_FALSE(writer.Close()) << "a full device is reported";
    }
}

TEST_F(FilesTest, ReplacingWriterSwapsOnlyOnSuccess)
{
    // The replaced file's mode is checked below, so giving the old file 0640 shows that the new
    // file takes on the old file's permission bits.
    std::string path = tmp.Put("font.bas", "old");
    ::chmod(path.c_str(), 0640);
    TextFileWriter writer;
    ASSERT_TRUE(writer.CreateReplacing(path));
    writer.Write("new");
    // Until Close, the writes go somewhere other than the path, so readers still see the old
    // content.
    EXPECT_EQ(TempFolder::Read(path), "old");  // untouched until closed
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(TempFolder::Read(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A writer dropped without Close leaves the old file and no temporary.
    {
        // This writer is destroyed at the end of its block without Close ever being called.
        TextFileWriter abandoned;
        ASSERT_TRUE(abandoned.CreateReplacing(path));
        abandoned.Write("half");
    }
    EXPECT_EQ(TempFolder::Read(path), "new");
    // A target inside a missing folder fails at once, before anything is written.
    EXPECT_FALSE(writer.CreateReplacing(tmp.Path("missing/x.c")));

    // A write that fails half-way (the file size limit stands in for a full
    // disk): Close reports it, the old file stays, the temporary goes.
    ASSERT_TRUE(writer.CreateReplacing(path));
    // The lambda returns Close's result. The 100000-byte write goes past the 8192-byte limit, so
    // that result must be false.
    EXPECT_FALSE(WithFileSizeLimit(8192, [&] {
        writer.Write(std::string(100000, 'y'));
        return writer.Close();
    }));
    EXPECT_EQ(TempFolder::Read(path), "new");
    // The folder holds only the original file, so neither the abandoned writer nor the failed one
    // left a temporary behind.
    EXPECT_EQ(List(), Lines{"font.bas"});
}

TEST_F(FilesTest, WholeFileBytesSizesAndDeletion)
{
    std::vector<uint8_t> all, back;
    // Every byte value from 0 to 255 is written, so the round trip shows that no byte is changed
    // or handled as text.
    for (int i = 0; i < 256; i++)
        all.push_back(uint8_t(i));
    const std::string bin = tmp.Path("all.bin");
    ASSERT_TRUE(WriteFileBytes(bin, all));
    ASSERT_TRUE(ReadFileBytes(bin, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(FileSize(bin), 256);
    EXPECT_FALSE(ReadFileBytes(tmp.Path("missing.bin"), back));
    // A failed read leaves the vector empty and does not keep what it held before.
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(ReadFileBytes(tmp.Dir(), back));
    // A folder can be neither read nor written as a whole file.
    EXPECT_FALSE(WriteFileBytes(tmp.Dir(), all));
    // A pipe or a device is no file: reading would never start or never end.
    ASSERT_EQ(::mkfifo(tmp.Path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileBytes(tmp.Path("pipe"), back));
    EXPECT_FALSE(ReadFileBytes("/dev/zero", back));
    // The text reader turns the pipe away as well, instead of blocking on it.
    EXPECT_FALSE(TextFileReader().Open(tmp.Path("pipe")));

    // FileSize gives -1 for a missing path and -2 for a folder, so callers can tell the two apart.
    // An empty path counts as missing.
    EXPECT_EQ(FileSize(tmp.Path("missing")), -1);
    EXPECT_EQ(FileSize(tmp.Dir()), -2);
    EXPECT_EQ(FileSize(""), -1);
    EXPECT_TRUE(DeleteFile(bin));
    EXPECT_EQ(FileSize(bin), -1);
    // A second delete fails because nothing is left to delete.
    EXPECT_FALSE(DeleteFile(bin));
}

// A whole read holds the file once, with no room to spare, and keeps
// nothing of a file past its limit; a read of the start keeps the first
// bytes. A /proc file gives its size as 0 and is still read to its end.
// (Limits on any file: fuzz_text; files that cannot be read:
// WholeFileBytesSizesAndDeletion.)
TEST_F(FilesTest, ReadLimitsAndProcFiles)
{
    const std::string ten = tmp.Put("ten", "0123456789"), status = "/proc/self/status";
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(ten, bytes), FileRead::Done);
    EXPECT_EQ(bytes.capacity(), 10u);
    // With a limit of 9, the 10-byte file is TooLarge, and the bytes read by the earlier call are
    // cleared as well.
    EXPECT_EQ(ReadWholeFile(ten, bytes, 9), FileRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(FileSize(status), 0);
    // Even though the reported size is 0, the limit of 16 is checked against the bytes actually
    // read, so the longer file is still TooLarge.
    EXPECT_EQ(ReadWholeFile(status, bytes, 16), FileRead::TooLarge);
    // ReadFileStart stops at the limit and counts that as Done. It returns the first 16 bytes,
    // which begin with "Name:", as the next line shows.
    EXPECT_EQ(ReadFileStart(status, bytes, 16), FileRead::Done);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(0, 5) + " " + std::to_string(bytes.size()), "Name: 16");
    TextFileReader reader;
    ASSERT_TRUE(reader.Open(status));
    // The text reader also reads a file whose reported size is 0.
    EXPECT_TRUE(reader.ReadLine().starts_with("Name:"));
}

// Each row is a path followed by its expected folder, file, extension and file without extension.
// The folder keeps its trailing slash, and only the part after the last dot of the file name is
// the extension, with its case kept. A name that starts with its only dot has no extension.
TEST(PathParts, FolderFileAndExtension)
{
    // Path, file, extension, file without extension.
    for (Lines c : {Lines{"/home/x.y/font.bas", "/home/x.y/", "font.bas", "bas", "font"},
                    Lines{"/home/x.y/font", "/home/x.y/", "font", "", "font"},  // a dot in a folder name
                    Lines{"a.tar.GZ", "", "a.tar.GZ", "GZ", "a.tar"},
                    Lines{"/home/", "/home/", "", "", ""},
                    Lines{"/home/.profile", "/home/", ".profile", "", ".profile"},
                    Lines{"", "", "", "", ""}})
        EXPECT_EQ((Lines{c[0], GetPathPart(c[0]), GetFilePart(c[0]), GetExtensionPart(c[0]),
                         GetFilePartNoExtension(c[0])}),
                  c);
}

TEST_F(FilesTest, DirectoryListingWithWildcards)
{
    // The names differ in the case of both the name and the extension, and one begins with a
    // two-byte UTF-8 letter.
    for (const char* name : {"CP437.inf", "cp850.INF", "cp1.txt", "readme", "\xC3\xBC" "1.txt"})  // ü1.txt
        tmp.Put(name, "");
    // The folder's name matches "cp*.inf", so the listing has to include folders and mark them.
    ASSERT_EQ(::mkdir(tmp.Path("CPdir.inf").c_str(), 0755), 0);

    // Matching ignores case in both the name and the extension, and a matching folder is listed
    // with the files.
    EXPECT_EQ(List("cp*.inf"), (Lines{"CP437.inf", "cp850.INF", "CPdir.inf/!"}));
    EXPECT_EQ(List("CP?.TXT"), Lines{"cp1.txt"});
    EXPECT_EQ(List("?1.txt"), Lines{"\xC3\xBC" "1.txt"});  // "?" is one character, not one byte
    // The full listing is sorted without regard to case, and the name that starts with the
    // non-ASCII letter comes last.
    EXPECT_EQ(List(), (Lines{"cp1.txt", "CP437.inf", "cp850.INF", "CPdir.inf/!", "readme", "\xC3\xBC" "1.txt"}));
    // A pattern that matches nothing gives an empty list, not a failure.
    EXPECT_EQ(List("*.bmp"), Lines{});

    DirectoryListing listing;
    EXPECT_FALSE(listing.Examine(tmp.Path("missing"), "*"));
    // After a failed Examine, Next yields nothing.
    EXPECT_FALSE(listing.Next());
}

TEST(ProgramFolders, EndWithASlash)
{
    std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    char exe[4096] = {};
    // readlink does not add a terminator. The zeroed buffer, together with the size one less than
    // the buffer, keeps the result a terminated string.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    // The program folder plus the executable's file name must rebuild the exact path the kernel
    // reports.
    EXPECT_EQ(folder + GetFilePart(exe), exe);
    EXPECT_EQ(CurrentFolder().back(), '/');
}

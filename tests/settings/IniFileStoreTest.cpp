#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/IniFileStore.h"
#include "settings/SettingsStore.h"
#include "support/EnvGuard.h"

namespace pellex::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder per test, removed afterwards.
class IniFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::path(::testing::TempDir()) / "pellex-ini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "PellexSaver" / "PellexSaver.ini";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // Every file in the folder of the settings file, to spot left-over temporaries.
    std::vector<std::string> FilesBeside() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(IniFileStoreTest, MissingFileIsAnEmptyStoreAndTheFirstWriteCreatesIt)
{
    IniFileStore store(file);
    EXPECT_EQ(store.Get("Speed"), std::nullopt);
    EXPECT_FALSE(fs::exists(file)) << "reading alone must not create the file";

    store.Set("Speed", "20");
    store.Set("Rule", "Fish2");
    store.Set("Speed", "2.5");
    EXPECT_EQ(ReadBytes(file), "[Setting]\nSpeed=2.5\nRule=Fish2\n");
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"PellexSaver.ini"}) << "no temporary file left";

    IniFileStore again(file);
    EXPECT_EQ(again.Get("Speed"), "2.5");
    EXPECT_EQ(again.Get("Rule"), "Fish2");
    EXPECT_EQ(again.Get("Number"), std::nullopt);
}

TEST_F(IniFileStoreTest, FirstRunDefaultsLandInTheFileInTheirOrder)
{
    IniFileStore store(file);
    SettingsStore settings(store);
    settings.WriteDefaultSettings();
    EXPECT_EQ(ReadBytes(file),
              "[Setting]\nLineWidth=3\nDiameter=10\nSpeed=20\nNumber=5\nRStep=11\nGStep=13\nBStep=17\n"
              "OverDraw=1\nRule=Gravitation\nDrawMode=1\nChangeMode=1\nInit=Initialized\n");
    EXPECT_EQ(SettingsStore(store).ReadSetting("ChangeAngle"), "1");
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"PellexSaver.ini"});
}

// Files written while it lives may grow to `bytes` only; a larger write
// fails with EFBIG, as on a disk that fills up at that byte.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A batch failing at any byte of its write leaves the old file exactly; once
// it fits, the file holds every new value, in the bytes that one write per
// key would have left.
TEST_F(IniFileStoreTest, BatchIsAllOrNothingAtEveryByte)
{
    const std::string old = "; mine\r\n[Other]\r\nSpeed=99\r\n[Setting]\r\nSpeed=7\r\nRule=Fish\r\n# end\r\n";
    const StoreEntries batch{{"LineWidth", "4"}, {"Diameter", "12.5"}, {"Speed", "30"},  {"Number", "7"},
                             {"RStep", "21"},    {"GStep", "22"},      {"BStep", "23"},  {"OverDraw", "0"},
                             {"ChangeAngle", "1"}, {"DrawMode", "2"},  {"ChangeMode", "3"}, {"Rule", " Chase"}};
    fs::create_directories(file.parent_path());
    WriteBytes(file, old);
    {
        IniFileStore oneByOne(file);
        for (const auto& [key, text] : batch) oneByOne.Set(key, text);
    }
    const std::string expected = ReadBytes(file);

    bool succeeded = false;
    for (std::size_t limit = 0; !succeeded; ++limit) {
        ASSERT_LE(limit, expected.size()) << "a write that fits must succeed";
        WriteBytes(file, old);
        IniFileStore store(file);
        try {
            const FileSizeLimit full(limit);
            SettingsStore(store).WriteSettings(batch);
            succeeded = true;
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
        }
        ASSERT_EQ(ReadBytes(file), succeeded ? expected : old) << "limit " << limit;
        EXPECT_EQ(FilesBeside(), std::vector<std::string>{"PellexSaver.ini"}) << "limit " << limit;
        EXPECT_EQ(IniFileStore(file).Get("Speed"), succeeded ? "30" : "7");
    }
}

TEST_F(IniFileStoreTest, TextsComeBackAsWritten)
{
    IniFileStore store(file);
    const std::vector<std::string> texts{"", " 7 ", "\t3", "Explosion ", "\"quoted\"", "a=b", "; not a comment",
                                         "[x]", "x\"", "Init"};
    for (std::size_t n = 0; n < texts.size(); ++n) store.Set("Key" + std::to_string(n), texts[n]);
    IniFileStore again(file);
    for (std::size_t n = 0; n < texts.size(); ++n) {
        EXPECT_EQ(again.Get("Key" + std::to_string(n)), texts[n]) << "text \"" << texts[n] << '"';
    }
}

TEST_F(IniFileStoreTest, WriteKeepsOtherKeysSectionsAndComments)
{
    fs::create_directories(file.parent_path());
    const std::string before =
        "; written by hand\n"
        "top=level\n"
        "\n"
        "[Other]\n"
        "Speed=99\n"
        "[Setting]\n"
        "# keep me\n"
        "Speed = 5\n"
        "Number=3\n"
        "\n"
        "[Last]\n"
        "x=y\n";
    WriteBytes(file, before);
    IniFileStore store(file);
    EXPECT_EQ(store.Get("Speed"), "5");
    EXPECT_EQ(store.Get("top"), std::nullopt) << "only the section [Setting] is the store";

    store.Set("Speed", "20");
    store.Set("Diameter", "10");
    EXPECT_EQ(ReadBytes(file),
              "; written by hand\n"
              "top=level\n"
              "\n"
              "[Other]\n"
              "Speed=99\n"
              "[Setting]\n"
              "# keep me\n"
              "Speed=20\n"
              "Number=3\n"
              "Diameter=10\n"
              "\n"
              "[Last]\n"
              "x=y\n");
}

TEST_F(IniFileStoreTest, WriteStartsFromTheFileAsItIsNow)
{
    IniFileStore store(file);
    store.Set("Speed", "20");
    IniFileStore other(file);  // the settings dialog, say
    other.Set("Number", "7");
    store.Set("Diameter", "10");
    IniFileStore again(file);
    EXPECT_EQ(again.Get("Number"), "7");
    EXPECT_EQ(again.Get("Speed"), "20");
    EXPECT_EQ(again.Get("Diameter"), "10");
}

TEST_F(IniFileStoreTest, InvalidFileIsAnErrorAndIsNeverOverwritten)
{
    fs::create_directories(file.parent_path());
    const std::vector<std::string> invalid{
        "[Setting]\nthis line has no equals sign\n", "[Setting\nSpeed=1\n", "[Setting]\n=5\n",
        std::string("[Setting]\nSpeed=1\0\n", 19),
        // Only a UTF-8 mark at the very start is taken; UTF-16 and a cut mark are not.
        std::string("\xFF\xFE[\0S\0]\0\n\0", 10), "\xEF\xBB[Setting]\n", "\n\xEF\xBB\xBF[Setting]\n"};
    for (const std::string& bytes : invalid) {
        WriteBytes(file, bytes);
        EXPECT_THROW(IniFileStore{file}, StoreError);
    }

    // Valid when opened, broken by someone else before the write.
    WriteBytes(file, "[Setting]\nSpeed=1\n");
    IniFileStore store(file);
    const std::string broken = "[Setting]\nSpeed=1\ngarbage\n";
    WriteBytes(file, broken);
    EXPECT_THROW(store.Set("Speed", "2"), StoreError);
    EXPECT_EQ(ReadBytes(file), broken);
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"PellexSaver.ini"});
}

// Hand-edited files in the styles common editors write: each reads the same
// keys, and a write keeps the file's own line ends and byte-order mark.
struct FileStyle {
    const char* name;
    std::string mark;
    std::string lineEnd;
};

TEST_F(IniFileStoreTest, ReadsAndKeepsTheFileStyle)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<FileStyle> styles{{"LF", "", "\n"},           {"CRLF", "", "\r\n"},
                                        {"CR", "", "\r"},           {"BOM LF", bom, "\n"},
                                        {"BOM CRLF", bom, "\r\n"}, {"BOM CR", bom, "\r"}};
    fs::create_directories(file.parent_path());
    for (const FileStyle& style : styles) {
        const auto text = [&](const std::vector<std::string>& lines) {
            std::string bytes = style.mark;
            for (const auto& line : lines) bytes += line + style.lineEnd;
            return bytes;
        };
        WriteBytes(file, text({"; mine", "[Setting]", "Speed=5", "Rule=Fish"}));
        IniFileStore store(file);
        EXPECT_EQ(store.Get("Speed"), "5") << style.name;
        EXPECT_EQ(store.Get("Rule"), "Fish") << style.name << ": no line end left in the value";
        store.Set("Speed", "7");
        store.Set("Number", "3");
        EXPECT_EQ(ReadBytes(file), text({"; mine", "[Setting]", "Speed=7", "Rule=Fish", "Number=3"})) << style.name;
    }

    // A last line without its line end, and mixed ends, read as lines too; the
    // first line end found is the style written.
    WriteBytes(file, bom + "[Setting]\r\nSpeed=5\nRule=Fish\rNumber=2");
    IniFileStore store(file);
    EXPECT_EQ(store.Entries(), (std::vector<std::pair<std::string, std::string>>{
                                   {"Speed", "5"}, {"Rule", "Fish"}, {"Number", "2"}}));
    store.Set("Number", "4");
    EXPECT_EQ(ReadBytes(file), bom + "[Setting]\r\nSpeed=5\r\nRule=Fish\r\nNumber=4\r\n");
}

TEST_F(IniFileStoreTest, ErrorMessageNamesTheFile)
{
    fs::create_directories(file.parent_path());
    WriteBytes(file, "nonsense\n");
    try {
        IniFileStore store(file);
        FAIL() << "no error";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

// A store is a few hundred bytes: a file beyond the bound is refused, in
// one line naming it and the limit, without being read whole and without
// being overwritten.
TEST_F(IniFileStoreTest, FileAboveTheBoundIsRefused)
{
    fs::create_directories(file.parent_path());
    const std::string header = "[Setting]\nSpeed=3\n";
    const std::string comments(IniFileStore::kMaxFileBytes - header.size() - 1, ';');
    WriteBytes(file, header + comments + "\n");  // exactly at the bound: read
    EXPECT_EQ(IniFileStore(file).Get("Speed"), "3");

    WriteBytes(file, header + comments + ";\n");  // one byte more
    try {
        IniFileStore store(file);
        FAIL() << "no error";
    } catch (const StoreError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_NE(text.find("1 MiB"), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }

    // 256 MB of NUL bytes (sparse: the disk holds none of them), grown after
    // the store was read: the write's re-read refuses it and leaves it.
    WriteBytes(file, header);
    IniFileStore store(file);
    const std::uintmax_t huge = std::uintmax_t{256} << 20;
    fs::resize_file(file, huge);
    EXPECT_THROW(IniFileStore{file}, StoreError);
    EXPECT_THROW(store.Set("Speed", "4"), StoreError);
    EXPECT_EQ(fs::file_size(file), huge);
}

// Runs check() in a child process without root's right to read and write
// anything (as "nobody" when the tests run as root); the child's exit status
// is 0 when check() returns true.
template <typename Check>
void ExpectAsUnprivileged(Check check)
{
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IniFileStoreTest, UnreadableFileIsAnError)
{
    fs::create_directories(file.parent_path());
    fs::permissions(dir, fs::perms::all);
    fs::permissions(file.parent_path(), fs::perms::all);
    WriteBytes(file, "[Setting]\nSpeed=1\n");
    fs::permissions(file, fs::perms::none);
    ExpectAsUnprivileged([&] {
        try {
            IniFileStore store(file);
        } catch (const StoreError&) {
            return true;
        }
        return false;
    });
}

TEST_F(IniFileStoreTest, SomethingElseInPlaceOfTheFileIsAnError)
{
    fs::create_directories(file);
    EXPECT_THROW(IniFileStore{file}, StoreError) << "a folder";
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_THROW(IniFileStore{file}, StoreError) << "a named pipe, which would block a reader";
}

TEST_F(IniFileStoreTest, UnwritableFolderFailsWithoutTouchingTheFile)
{
    {
        IniFileStore store(file);
        store.Set("Speed", "1");
    }
    fs::permissions(dir, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::permissions(file.parent_path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() != 0) fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectAsUnprivileged([&] {
        try {
            IniFileStore store(file);
            store.Set("Speed", "2");
        } catch (const StoreError&) {
            return true;
        }
        return false;
    });
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), "[Setting]\nSpeed=1\n");
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"PellexSaver.ini"});
}

TEST_F(IniFileStoreTest, TextThatWouldBreakTheFileIsRefused)
{
    IniFileStore store(file);
    store.Set("Rule", "Standard");
    const std::string bytes = ReadBytes(file);
    for (const std::string& text : {std::string("a\nb"), std::string("a\r"), std::string("a\0b", 3)}) {
        EXPECT_THROW(store.Set("Rule", text), StoreError);
    }
    // Names that would write a line read back as something else, or not at all.
    for (const char* key : {"", " Rule", "Rule\t", "; Rule", "#Rule", "a=b", "[Rule]", "Ru\nle"}) {
        EXPECT_THROW(store.Set(key, "1"), StoreError) << '"' << key << '"';
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_NO_THROW(IniFileStore{file});
}

// What a write killed before its rename leaves: the next write removes it
// when it is ours and old, and leaves everything else alone.
TEST_F(IniFileStoreTest, WriteRemovesStaleTemporariesOfItsOwnOnly)
{
    IniFileStore store(file);
    store.Set("Speed", "1");
    const fs::path folder = file.parent_path();
    const auto make = [&](const std::string& name, bool old) {
        WriteBytes(folder / name, "[Setting]\nSpeed=");
        if (old) fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    make(".PellexSaver.ini.a1B2c3", true);    // stale: removed
    make(".PellexSaver.ini.Zz9Yy8", true);    // stale: removed
    make(".PellexSaver.ini.d4E5f6", false);   // a write under way elsewhere
    make("PellexSaver.ini.bak", true);       // the user's backup
    make(".PellexSaver.ini.abcdefg", true);  // not the temporaries' name
    make("PellexSaver.ini.a1B2c3", true);    // visible: not a name of ours
    make(".Other.ini.a1B2c3", true);          // another file's
    make(".PellexSaver.ini.g7H8i9", true);    // someone else's, when the test can make one
    const bool otherOwner = ::geteuid() == 0;
    if (otherOwner) {
        ASSERT_EQ(::chown((folder / ".PellexSaver.ini.g7H8i9").c_str(), 65534, 65534), 0);
    }
    fs::create_directory(folder / ".PellexSaver.ini.j0K1l2");  // not a file
    fs::create_symlink(folder / "PellexSaver.ini.bak", folder / ".PellexSaver.ini.m3N4o5");  // not a file
    const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 300, 0}};
    for (const char* name : {".PellexSaver.ini.j0K1l2", ".PellexSaver.ini.m3N4o5"}) {
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << name;
    }

    store.Set("Speed", "2");
    std::vector<std::string> left = FilesBeside();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{".Other.ini.a1B2c3",        "PellexSaver.ini",        ".PellexSaver.ini.abcdefg", "PellexSaver.ini.a1B2c3",
                                      "PellexSaver.ini.bak",     ".PellexSaver.ini.d4E5f6", ".PellexSaver.ini.j0K1l2",
                                      ".PellexSaver.ini.m3N4o5"};
    if (otherOwner) expected.push_back(".PellexSaver.ini.g7H8i9");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadBytes(file), "[Setting]\nSpeed=2\n");
}

TEST_F(IniFileStoreTest, FollowsASymlinkedFile)
{
    const fs::path real = dir / "dotfiles" / "pellex.ini";
    fs::create_directories(real.parent_path());
    fs::create_directories(file.parent_path());
    WriteBytes(real, "[Setting]\nSpeed=1\n");
    fs::create_symlink(real, file);
    IniFileStore store(file);
    EXPECT_EQ(store.Get("Speed"), "1");
    store.Set("Speed", "5");
    EXPECT_TRUE(fs::is_symlink(file)) << "the link stays a link";
    EXPECT_EQ(ReadBytes(real), "[Setting]\nSpeed=5\n");
}

// A dotfiles manager links the file before the file exists: the first write
// makes the target and keeps the link, through a chain of relative links too.
TEST_F(IniFileStoreTest, WritesThroughALinkWhoseTargetIsNotThereYet)
{
    fs::create_directories(file.parent_path());
    const fs::path real = dir / "dotfiles" / "pellex.ini";
    fs::create_directories(real.parent_path());
    fs::create_symlink(real, file);
    fs::create_symlink("../" + file.parent_path().filename().string() + "/" + file.filename().string(),
                       dir / "dotfiles" / "chained.ini");
    IniFileStore store(file);
    EXPECT_EQ(store.Get("Speed"), std::nullopt);
    store.Set("Speed", "5");
    EXPECT_TRUE(fs::is_symlink(file)) << "the link stays a link";
    EXPECT_EQ(ReadBytes(real), "[Setting]\nSpeed=5\n");

    fs::remove(real);
    IniFileStore chained(dir / "dotfiles" / "chained.ini");
    chained.Set("Speed", "6");
    EXPECT_TRUE(fs::is_symlink(dir / "dotfiles" / "chained.ini"));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ReadBytes(real), "[Setting]\nSpeed=6\n");

    // A loop of links is refused and leaves both links alone.
    const fs::path a = dir / "a.ini", b = dir / "b.ini";
    fs::create_symlink(b, a);
    fs::create_symlink(a, b);
    EXPECT_THROW(IniFileStore{a}.Set("Speed", "1"), StoreError);
    EXPECT_TRUE(fs::is_symlink(a) && fs::is_symlink(b));
}

TEST_F(IniFileStoreTest, WriteKeepsTheFileMode)
{
    IniFileStore store(file);
    store.Set("Speed", "1");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    store.Set("Speed", "2");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(IniFileStoreDefaultPath, FollowsXdgConfigHomeThenHome)
{
    EnvGuard home("HOME", "/home/someone");
    {
        EnvGuard xdg("XDG_CONFIG_HOME", "/cfg/here");
        EXPECT_EQ(IniFileStore::DefaultPath(), fs::path("/cfg/here/PellexSaver/PellexSaver.ini"));
    }
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        EnvGuard xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(IniFileStore::DefaultPath(), fs::path("/home/someone/.config/PellexSaver/PellexSaver.ini"))
            << (unusable ? unusable : "<unset>");
    }
    // A relative HOME would put the settings under the current folder: the
    // user's own home folder instead.
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/');
    const fs::path own = fs::path(pw->pw_dir) / ".config/PellexSaver/PellexSaver.ini";
    EnvGuard xdg("XDG_CONFIG_HOME", nullptr);
    for (const char* relative : {"home", "./x", "", "~"}) {
        EnvGuard relativeHome("HOME", relative);
        EXPECT_EQ(IniFileStore::DefaultPath(), own) << relative;
    }
}

}  // namespace
}  // namespace pellex::test

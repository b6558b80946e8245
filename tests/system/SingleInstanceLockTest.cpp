/*
 * Checks which folders the lock accepts, that a second lock for a role is refused while the first
 * lives, and that two roles do not exclude each other. The fixture redirects the environment
 * before a test builds its first lock, because the lock's path follows from it. Each test then
 * shapes the folder on disk, constructs locks, and compares their result with what is left there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "system/SingleInstanceLock.h"
#include "support/EnvGuard.h"

namespace pellex::test {
namespace {

namespace fs = std::filesystem;

// No usable runtime directory, so the lock goes to the cache folder of a
// fresh temporary home.
class SingleInstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and `home` can be
        // taken only after it.
        std::string tmpl = (fs::path(::testing::TempDir()) / "pellex-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        home = tmpl;
        folder = home / "cache" / "PellexSaver";
        runtime.emplace("XDG_RUNTIME_DIR", nullptr);
        cache.emplace("XDG_CACHE_HOME", (home / "cache").c_str());
    }
    // Runs before the fixture's members are destroyed, so the variables still point into the
    // removed home until the guards restore them. The error code keeps a failed cleanup from
    // throwing.
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    mode_t FolderMode() const
    {
        // lstat describes a link itself, not its target.
        struct stat st {};
        EXPECT_EQ(::lstat(folder.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    fs::path home;
    fs::path folder;
    std::optional<EnvGuard> runtime;
    std::optional<EnvGuard> cache;
};

TEST_F(SingleInstanceLockTest, CacheFolderOfTheUserIsMadePrivateAndHoldsTheLock)
{
    // Missing, shared with the group or the world, or private already.
    for (const std::optional<mode_t> mode : {std::optional<mode_t>(), std::optional<mode_t>(0755),
                                             std::optional<mode_t>(0777), std::optional<mode_t>(0700)}) {
        // Prints in decimal: mode 0755 appears as 493 in a failure message.
        const std::string name = mode ? std::to_string(*mode) : "missing";
        fs::remove_all(folder);
        if (mode) {
            fs::create_directories(folder);
            // Creation modes are cut by the umask (0777 becomes 0755 under 022), so the wanted
            // mode is set explicitly.
            ASSERT_EQ(::chmod(folder.c_str(), *mode), 0);
        }
        SingleInstanceLock first;
        EXPECT_EQ(first.Result(), SingleInstanceLock::State::Held) << name << ": " << first.Problem();
        EXPECT_EQ(FolderMode(), 0700u) << name;
        EXPECT_EQ(SingleInstanceLock::LockFilePath().parent_path(), folder) << name;
        // Both objects live in one process, so the refusal cannot rest on a lock that belongs to
        // the whole process, as fcntl record locks do.
        SingleInstanceLock second;
        EXPECT_EQ(second.Result(), SingleInstanceLock::State::HeldByAnother) << name << ": " << second.Problem();
    }
}

TEST_F(SingleInstanceLockTest, EachRoleHasALockOfItsOwn)
{
    SingleInstanceLock saver(SingleInstanceLock::kSaverRole);
    SingleInstanceLock dialog(SingleInstanceLock::kSettingsRole);
    EXPECT_EQ(saver.Result(), SingleInstanceLock::State::Held) << saver.Problem();
    EXPECT_EQ(dialog.Result(), SingleInstanceLock::State::Held) << dialog.Problem();
    EXPECT_NE(SingleInstanceLock::LockFilePath(SingleInstanceLock::kSaverRole),
              SingleInstanceLock::LockFilePath(SingleInstanceLock::kSettingsRole));
    for (const std::string_view role : {SingleInstanceLock::kSaverRole, SingleInstanceLock::kSettingsRole}) {
        SingleInstanceLock second(role);
        EXPECT_EQ(second.Result(), SingleInstanceLock::State::HeldByAnother) << role;
    }
}

TEST_F(SingleInstanceLockTest, FolderThatIsNotTheUsersOwnIsNotUsed)
{
    // A link to a folder: making "it" private would change the link's target.
    fs::create_directories(home / "elsewhere");
    // Differs from 0700, so a mode change made through the link would show in the check below.
    ASSERT_EQ(::chmod((home / "elsewhere").c_str(), 0755), 0);
    fs::create_directories(folder.parent_path());
    fs::create_directory_symlink(home / "elsewhere", folder);
    {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.Result(), SingleInstanceLock::State::Unavailable);
        EXPECT_NE(lock.Problem().find(folder.string()), std::string::npos) << lock.Problem();
    }
    struct stat st {};
    ASSERT_EQ(::stat((home / "elsewhere").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_TRUE(fs::is_empty(home / "elsewhere"));

    // Another user's folder: only root can make one here.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    // Removes the link only; its target stays.
    fs::remove(folder);
    fs::create_directory(folder);
    // The first test accepts 0777 on the user's own folder, so here the owner decides the refusal.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.Result(), SingleInstanceLock::State::Unavailable);
        EXPECT_NE(lock.Problem().find(folder.string()), std::string::npos) << lock.Problem();
    }
    EXPECT_EQ(FolderMode(), 0777u);
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace pellex::test

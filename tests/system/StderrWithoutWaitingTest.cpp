#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "system/StderrWithoutWaiting.h"

namespace pellex::test {
namespace {

// Points standard error at `fd` for the life of the object.
class StderrRedirect {
public:
    explicit StderrRedirect(int fd) : saved_(::dup(STDERR_FILENO)) { ::dup2(fd, STDERR_FILENO); }
    ~StderrRedirect()
    {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

std::string ReadAvailable(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    return text;
}

TEST(StderrWithoutWaiting, APipeWithRoomGetsTheText)
{
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    {
        StderrRedirect redirect(p[1]);
        WriteStderrWithoutWaiting("one line\n");
    }
    EXPECT_EQ(ReadAvailable(p[0]), "one line\n");
    ::close(p[0]);
    ::close(p[1]);
}

// The case of a saver started by a daemon that never reads its standard
// error: the write gives up instead of blocking, and the pipe stays usable
// (blocking) for the others that share it.
TEST(StderrWithoutWaiting, AFullPipeThatNobodyReadsDoesNotBlock)
{
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ::fcntl(p[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(p[1], block.data(), block.size()) > 0) {
    }
    ::fcntl(p[1], F_SETFL, 0);
    {
        StderrRedirect redirect(p[1]);
        for (int i = 0; i < 1000; ++i) WriteStderrWithoutWaiting("a warning nobody reads\n");
    }
    EXPECT_EQ(::fcntl(p[1], F_GETFL) & O_NONBLOCK, 0);
    ::close(p[0]);
    ::close(p[1]);
}

TEST(StderrWithoutWaiting, AFileGetsTheTextAfterWhatIsThere)
{
    char path[] = "/tmp/pellex-stderr-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "before\n", 7), 7);
    {
        StderrRedirect redirect(fd);
        WriteStderrWithoutWaiting("after\n");
    }
    ::lseek(fd, 0, SEEK_SET);
    EXPECT_EQ(ReadAvailable(fd), "before\nafter\n");
    ::close(fd);
    ::unlink(path);
}

}  // namespace
}  // namespace pellex::test

#include <gtest/gtest.h>

#include <csignal>

#include <signal.h>

#include "system/SignalFd.h"

namespace pellex::test {
namespace {

bool Blocked(int signal)
{
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

// The program blocks the saver's signals as its first statement, so that
// one sent in the first milliseconds waits: the descriptor made later must
// still deliver it, and must leave the signals blocked when it goes.
TEST(SignalFd, DeliversASignalBlockedBeforeItAndLeavesItBlocked)
{
    sigset_t early;
    sigemptyset(&early);
    sigaddset(&early, SIGUSR1);
    sigset_t before;
    ASSERT_EQ(sigprocmask(SIG_BLOCK, &early, &before), 0);
    std::raise(SIGUSR1);  // pending, before any descriptor exists
    {
        SignalFd signals{SIGUSR1, SIGHUP};
        EXPECT_EQ(signals.Take(), SIGUSR1);
        EXPECT_EQ(signals.Take(), 0);
        std::raise(SIGHUP);
        EXPECT_EQ(signals.Take(), SIGHUP);
    }
    EXPECT_TRUE(Blocked(SIGUSR1));
    // Blocked by the descriptor alone: as it was before, with it gone.
    EXPECT_EQ(Blocked(SIGHUP), sigismember(&before, SIGHUP) == 1);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
}  // namespace pellex::test

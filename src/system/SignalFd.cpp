#include "system/SignalFd.h"

#include <cerrno>
#include <system_error>

#include <sys/signalfd.h>
#include <unistd.h>

namespace pellex {

SignalFd::SignalFd(std::initializer_list<int> numbers)
{
    sigset_t mask;
    sigemptyset(&mask);
    for (const int s : numbers) sigaddset(&mask, s);
    if (::sigprocmask(SIG_BLOCK, &mask, &previousMask_) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot block signals");
    }
    // A signal set to be ignored (as a shell does with SIGINT for background
    // jobs) would be dropped before reaching the descriptor; whoever sends one
    // of these to us means it.
    for (const int s : numbers) std::signal(s, SIG_DFL);
    fd_ = ::signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
        throw std::system_error(error, std::generic_category(), "cannot watch signals");
    }
}

SignalFd::~SignalFd()
{
    ::close(fd_);
    ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

int SignalFd::Take()
{
    signalfd_siginfo info{};
    if (::read(fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
    return static_cast<int>(info.ssi_signo);
}

}  // namespace pellex

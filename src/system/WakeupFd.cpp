/*
 * Turns a wake-up from another thread into a readable eventfd: each successful Wake() adds one to
 * the kernel's counter, and Drain() empties it.
 */
#include "system/WakeupFd.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace pellex {

WakeupFd::WakeupFd()
{
    fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot create a wake-up descriptor");
}

WakeupFd::~WakeupFd() { ::close(fd_); }

void WakeupFd::Wake()
{
    const std::uint64_t one = 1;
    // A full counter means a wake-up is pending already.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void WakeupFd::Drain()
{
    std::uint64_t count = 0;
    // One read takes the whole sum, so three Wake() calls need one Drain().
    [[maybe_unused]] const ssize_t read = ::read(fd_, &count, sizeof count);
}

}  // namespace pellex

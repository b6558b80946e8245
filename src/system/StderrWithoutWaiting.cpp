#include "system/StderrWithoutWaiting.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellex {

namespace {

// A non-blocking file description of our own for a pipe or a terminal, so
// that the flag does not reach the other processes sharing standard error
// (a shell on the same terminal). -1 where there is none to be had, or when
// a pipe has no reader left.
int OpenNonBlockingStderr()
{
    return ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

void WriteStderrWithoutWaiting(std::string_view text)
{
    if (text.empty()) return;
    if (::send(STDERR_FILENO, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0 || errno != ENOTSOCK) {
        return;  // a socket (the journal), written or full
    }
    struct stat st {};
    if (::fstat(STDERR_FILENO, &st) != 0) return;
    if (S_ISREG(st.st_mode)) {  // a file never keeps a writer waiting for long
        (void)!::write(STDERR_FILENO, text.data(), text.size());
        return;
    }
    if (const int fd = OpenNonBlockingStderr(); fd >= 0) {
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
        return;
    }
    if (errno == ENXIO) return;  // a pipe that nobody reads any more
    // No /proc: write only what the pipe has room for now.
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0) {
        (void)!::write(STDERR_FILENO, text.data(), text.size());
    }
}

}  // namespace pellex

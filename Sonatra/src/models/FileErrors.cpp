#include "FileErrors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonatra {

base::Error fileError(int errorNumber) {
    return base::Error("POSIX", errorNumber, std::strerror(errorNumber));
}

void writeFileAtomically(const std::filesystem::path& path, const base::Bytes& bytes) {
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw fileError(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw fileError(error);
        }
        written += static_cast<std::size_t>(step);
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw fileError(error);
    }
}

}  // namespace sonatra

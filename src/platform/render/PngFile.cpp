#include "platform/render/PngFile.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

// Encoded in memory first and written with every write and the close checked:
// stb's own file writer ignores them, so a full disk left a cut-off PNG that
// was reported as written.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (image.width <= 0 || image.height <= 0) return fail("the picture is empty");
    std::string png;
    if (!stbi_write_png_to_func(&Append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return fail("it could not be encoded");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    size_t written = 0;
    int writeError = 0;
    while (written < png.size()) {
        const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(n);
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (::close(fd) != 0 && !writeError) writeError = errno;
    if (!writeError) return true;
    // A cut-off picture is worse than none; only a file of our own making is removed.
    if (regular) ::unlink(path.c_str());
    return fail(std::strerror(writeError));
}

/*
 * Builds the new content in a hidden temporary file and puts it in place with one rename, so a
 * reader finds either the old file or the new one. WriteFileAtomically runs the steps in order;
 * WriteAll and SyncFolder leave the cause of a failure in errno, which must be picked up by
 * ErrnoText before another system call changes it. The temporary file shares the target's folder
 * because rename cannot cross file systems.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(const char *step, int code)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(code)));
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped: 4096 of
// 10000 taken leaves 5904. Empty data makes no call and succeeds.
bool WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool SyncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close may change errno, so the result of fsync is kept across it for the caller's message.
    const int code = errno;
    ::close(fd);
    errno = code;
    return ok;
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error, unsigned newFileMode)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));

    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QFileInfo targetInfo(target);
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());
    const QByteArray finalName = QFile::encodeName(targetInfo.absoluteFilePath());
    QByteArray tempName = folder + "/." + QFile::encodeName(targetInfo.fileName()) + ".XXXXXX";

    struct stat old
    {
    };
    const bool existed = ::stat(finalName.constData(), &old) == 0;
    // Replacing goes through the folder, which would bypass the file's own mode: a file
    // made read-only stays as it is, as writing it in place would.
    if (existed && ((old.st_mode & 0222) == 0 || ::access(finalName.constData(), W_OK) != 0))
        return fail(QStringLiteral("the file is read-only"));

    // mkostemp replaces the six X in tempName itself; the later unlink and rename rely on that.
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(ErrnoText("create temporary file", errno));

    auto abandon = [&](const char *step) {
        const int code = errno;
        ::close(fd);
        ::unlink(tempName.constData());
        return fail(ErrnoText(step, code));
    };
    // The temporary file starts out private to its owner; fchmod then sets the exact mode, which
    // the umask does not narrow.
    const mode_t mode = existed ? (old.st_mode & 07777) : static_cast<mode_t>(newFileMode);
    if (::fchmod(fd, mode) != 0)
        return abandon("set file mode");
    if (!WriteAll(fd, data.constData(), data.size()))
        return abandon("write");
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // empty file.
    if (::fsync(fd) != 0)
        return abandon("flush to disk");
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tempName.constData());
        return fail(ErrnoText("close", code));
    }
    if (::rename(tempName.constData(), finalName.constData()) != 0) {
        const int code = errno;
        ::unlink(tempName.constData());
        return fail(ErrnoText("replace file", code));
    }
    // Without this the rename itself may be lost in a crash.
    if (!SyncFolder(folder))
        return fail(ErrnoText("flush folder to disk", errno));
    return true;
}

/*
 * Checks what the program wants opened or started, and passes on only what it accepts to the
 * current launcher. The launcher is a process-wide pointer that starts at the desktop's own object
 * and can be swapped.
 */
#include "platform/DesktopLauncher.h"

#include "platform/PathTools.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

class TQtDesktopLauncher : public TDesktopLauncher
{
public:
    bool Open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

TQtDesktopLauncher gQtLauncher;
// Never null, so the functions below call it unchecked. It does not own its target: a replacement
// must outlive its use here.
TDesktopLauncher *gLauncher = &gQtLauncher;

} // namespace

bool TDesktopLauncher::Start(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

TDesktopLauncher *SetDesktopLauncher(TDesktopLauncher *launcher)
{
    TDesktopLauncher *previous = gLauncher;
    gLauncher = launcher ? launcher : &gQtLauncher;
    // The built-in launcher is reported as nullptr, so passing the result back to this function
    // restores the earlier state.
    return previous == &gQtLauncher ? nullptr : previous;
}

bool OpenDocumentWithDesktop(const QString &path, const QStringList &extensions)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const bool expected = std::any_of(extensions.begin(), extensions.end(),
                                      [&](const QString &extension) { return HasExtension(path, extension); });
    if (!expected)
        return false;
    return gLauncher->Open(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool StartDetachedProgram(const QString &program, const QStringList &arguments)
{
    const QFileInfo info(program);
    // A bare name such as "viewer" is refused, so the search path never decides what runs.
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    return gLauncher->Start(info.absoluteFilePath(), arguments);
}

bool OpenWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // A mail address has no host; its recipient stands in the URL's path.
    const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    const bool mail = scheme == u"mailto" && !url.path().isEmpty();
    if (!url.isValid() || !(web || mail))
        return false;
    return gLauncher->Open(url);
}

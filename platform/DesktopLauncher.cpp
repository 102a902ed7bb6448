#include "platform/DesktopLauncher.h"

#include <QDesktopServices>

namespace {

class TSystemLauncher : public TDesktopLauncher
{
public:
    bool Open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

TSystemLauncher gSystemLauncher;
TDesktopLauncher *gLauncher = &gSystemLauncher;

} // namespace

TDesktopLauncher *SetDesktopLauncher(TDesktopLauncher *launcher)
{
    TDesktopLauncher *previous = gLauncher;
    gLauncher = launcher ? launcher : &gSystemLauncher;
    return previous == &gSystemLauncher ? nullptr : previous;
}

bool OpenWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    const bool mail = scheme == u"mailto" && !url.path().isEmpty();
    if (!url.isValid() || !(web || mail))
        return false;
    return gLauncher->Open(url);
}

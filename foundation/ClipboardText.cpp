#include "foundation/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class TQtClipboard : public TClipboardService
{
public:
    QString Text() override
    {
        QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        return clipboard ? clipboard->text() : QString();
    }

    bool SetText(const QString &text) override
    {
        QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        if (!clipboard)
            return false;
        clipboard->setText(text);
        return true;
    }
};

TQtClipboard gQtClipboard;
TClipboardService *gClipboard = &gQtClipboard;

} // namespace

TClipboardService *SetClipboardService(TClipboardService *service)
{
    TClipboardService *previous = gClipboard;
    gClipboard = service ? service : &gQtClipboard;
    return previous == &gQtClipboard ? nullptr : previous;
}

QString ClipboardText()
{
    return gClipboard->Text();
}

bool SetClipboardText(const QString &text)
{
    return gClipboard->SetText(text);
}

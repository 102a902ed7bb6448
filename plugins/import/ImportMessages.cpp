// The message boxes of the import plug-ins.
#include "plugins/import/ImportMessages.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibTextiStrok.h"

namespace {

// Builds each warning or question from shared caption texts, shows it, and returns the message
// box's answer to the caller unchanged. The boxes go through one helper that fixes the title,
// except the plain missing-file warning, which has a routine of its own. The flags of each call
// choose its buttons and icon.
int Attention(QWidget *owner, const QString &text, int flags)
{
    return ShowMessageBox(owner, text, TxtAttention(), flags);
}

// Ends without a full stop, so that the question can add one and its prompt after the bracket.
QString NotFound(const QString &name)
{
    return TxtFileNotFound() + QStringLiteral(" (") + name + u')';
}

} // namespace

int ShowFileNotFoundWarning(QWidget *owner, const QString &name)
{
    return ShowFileNotFound(owner, name, MbOk | MbIconWarning);
}

int AskFindMissingFile(QWidget *owner, const QString &name)
{
    return Attention(owner, NotFound(name) + QStringLiteral(". ") + TxtFindFilePrompt(), MbYesNo | MbIconWarning);
}

int ShowNoFieldsChosen(QWidget *owner)
{
    return Attention(owner, TxtNoFieldsChosenToLoad(), MbOk);
}

int AskConfigureConnection(QWidget *owner)
{
    return Attention(owner, TxtConfigureDbConnectionPrompt(), MbYesNo | MbIconQuestion);
}

int ShowSourceNotOpened(QWidget *owner)
{
    return Attention(owner, TxtSourceNotOpened(), MbOk | MbIconWarning);
}

int ShowFileWriteError(QWidget *owner, const QString &path)
{
    return Attention(owner, TxtFileWriteError() + QStringLiteral(" \"") + path + u'"', MbOk | MbIconWarning);
}

/*
 * Narrows the goods rows to chosen folders and remembers a single chosen folder, so that rows
 * posted afterwards get its key in i2. SetFolderFilter sets the condition and that key together;
 * the before-post handler installed by the constructor applies the key.
 */
#include "goods/OrnavikTab.h"

#include "goods/CrMetka.h"

#include <QStringList>

TOrnavikTab::TOrnavikTab(QObject *parent)
    : TMyTab(parent)
{
    // The earlier handler is kept and run first, so the folder key overwrites whatever that
    // handler puts into i2.
    FPrevBeforePost = BeforePost;
    BeforePost = [this](TSqlDataSet &) { StampFolderKey(); };
}

TOrnavikTab::~TOrnavikTab() = default;

void TOrnavikTab::StampFolderKey()
{
    if (FPrevBeforePost)
        FPrevBeforePost(*this);
    if (FStampFolder > 0)
        SetFieldValue(QStringLiteral("i2"), FStampFolder);
}

bool TOrnavikTab::SetFolderFilter(const QList<int> &keys)
{
    if (!FReady || keys.isEmpty())
        return false;
    // The two top nodes of the folders tree stand for no folder and any folder, also
    // when both are chosen together (all rows).
    auto condition = [](int key) {
        if (key == -2)
            return QStringLiteral("(i2 is null)");
        if (key == -1)
            return QStringLiteral("(i2 is not null)");
        return QStringLiteral("(i2=%1)").arg(key);
    };
    // Several keys leave no single folder to stamp, and the nodes -1 and -2 are set back to 0
    // below; posted rows then keep their own i2.
    FStampFolder = keys.size() == 1 ? keys.first() : 0;
    QString where = QStringLiteral("where ") + condition(keys.first());
    // Keys -2 and 5 give "where (i2 is null)or(i2=5)"; the brackets make blanks around "or"
    // unnecessary.
    for (qsizetype i = 1; i < keys.size(); ++i)
        where += QStringLiteral("or") + condition(keys.at(i));
    SetFolderWhere(where);
    if (FStampFolder < 0)
        FStampFolder = 0;
    Requery();
    return IsOpen();
}

void TOrnavikTab::OpenIfReady()
{
    if (FReady)
        Open();
}

bool TOrnavikTab::AskLabelCount(int &count)
{
    return ShowTagCountDialog(nullptr, count);
}

void TOrnavikTab::ToggleMark(const QString &column)
{
    const int mark = FieldIndex(QStringLiteral("NAME"));
    if (mark < 0 || IsEmpty() || CheckReadOnly())
        return;
    QVariant value;
    if (column.toUpper() == u"NAME") {
        int count = 0;
        if (!AskLabelCount(count))
            return;
        value = QString::number(count);
    } else {
        value = AsString(mark) == u"+" ? QVariant() : QVariant(QStringLiteral("+"));
    }
    if (!EditRow())
        return;
    if (!SetValue(mark, value) || !PostRow())
        Cancel();
}

#include "goods/OrnavikTab.h"

#include "goods/CrMetka.h"

#include <QStringList>

TOrnavikTab::TOrnavikTab(QObject *parent)
    : TMyTab(parent)
{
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
    if (keys.size() == 1) {
        const int key = keys.first();
        FStampFolder = key;
        if (key == -2)
            SetFolderWhere(QStringLiteral("where (i2 is null)"));
        else if (key == -1)
            SetFolderWhere(QStringLiteral("where (i2 is not null)"));
        else
            SetFolderWhere(QStringLiteral("where (i2=%1)").arg(key));
    } else {
        FStampFolder = 0;
        QString where = QStringLiteral("where (i2=%1)").arg(keys.first());
        for (qsizetype i = 1; i < keys.size(); ++i)
            where += QStringLiteral("or(i2=%1)").arg(keys.at(i));
        SetFolderWhere(where);
    }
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

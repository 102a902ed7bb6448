#include "mainwin/HostMassProc.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "foundation/StrsText.h"
#include "goods/GoodsSql.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/OvImport.h"
#include "platform/SqlConnection.h"

#include <QPointer>

#include <utility>

namespace {

TMassProc gHostMassProc {};
QPointer<TOvImport> gImport;
// The load under way could not open its level: it writes nothing until the next begins,
// since what it wrote could be neither saved nor undone as one step.
bool gLoadRefused = false;

TOrnavikTab *Goods()
{
    return gImport ? gImport->OrnavikTab() : nullptr;
}

// No failure of a host procedure may reach the module that called it.
template<typename F> void Guarded(F &&work)
{
    try {
        work();
    } catch (...) {
    }
}

// Past the last row a new row at the end, else the current row, ready for a value.
// The data set's own calls, so that a read-only table refuses without a word.
bool EditOrAppend(TOrnavikTab &goods)
{
    return goods.Eof() ? goods.Append() : goods.Edit();
}

// A caption as the record carries it: at most 255 characters.
QString CaptionOf(const char *caption)
{
    return LeftCharacters(QString::fromUtf8(caption), 255);
}

} // namespace

void InitMassProc(intptr_t window)
{
    gHostMassProc = {};
    gHostMassProc.GetFieldName = &MassGetFieldName;
    gHostMassProc.NextRow = &MassNextRow;
    gHostMassProc.SetFieldValue = &MassSetFieldValue;
    gHostMassProc.ClearFolder = &MassClearFolder;
    gHostMassProc.GoToLast = &MassGoToLast;
    gHostMassProc.BeginLoad = &MassBeginLoad;
    gHostMassProc.EndLoad = nullptr;
    gHostMassProc.ReservedProc = &MassReserved;
    gHostMassProc.RecalcFormulas = &MassRecalcFormulas;
    gHostMassProc.Reserved1 = 0;
    gHostMassProc.Reserved2 = 0;
    gHostMassProc.HostWindow = window;
}

void InitMassProcForApp()
{
    InitMassProc(ApplicationWindowHandle());
}

const TMassProc &HostMassProc()
{
    return gHostMassProc;
}

void SetMassProcImport(TOvImport *import)
{
    gImport = import;
}

TOvImport *MassProcImport()
{
    return gImport;
}

void MassGetFieldName(int32_t *index, char *name, int32_t size)
{
    if (!index)
        return;
    Guarded([&] {
        QString caption;
        if (TOrnavikTab *goods = Goods()) {
            if (goods->CaptionList().isEmpty())
                goods->LoadCaptionList();
            const QStringList captions = goods->CaptionList();
            if (*index >= 1 && *index <= captions.size())
                caption = captions.at(*index - 1);
        }
        if (name)
            Utf8ToBuffer(caption, name, size);
    });
    ++*index;
}

void MassNextRow()
{
    if (gLoadRefused || !gImport || !gImport->IsWired())
        return;
    Guarded([] {
        TOrnavikTab &goods = *gImport->OrnavikTab();
        if (goods.Eof()) {
            if (goods.Append() && !goods.Post())
                goods.Cancel();
        } else {
            goods.Next();
        }
        if (goods.RecordCount() == 1)
            gImport->OvTuneDBGrid()->AdjustRowHeight();
    });
}

void MassSetFieldValue(const char *caption, const char *value)
{
    // The caller's texts stay the caller's: both are copied before anything else.
    const QString fieldCaption = caption ? CaptionOf(caption) : QString();
    const QString fieldValue = value ? QString::fromUtf8(value) : QString();
    TOrnavikTab *goods = Goods();
    if (!goods || gLoadRefused)
        return;
    Guarded([&] {
        if (fieldCaption == u'$' + TxtFieldPriceTagCount()) {
            bool number = false;
            fieldValue.toInt(&number);
            if (!number || !EditOrAppend(*goods))
                return;
            if (goods->SetFieldValue(QStringLiteral("NAME"), BoundedTagCount(fieldValue)))
                goods->Post();
            return;
        }
        // An unknown caption changes nothing: the row is not even opened for it.
        const QString field = goods->FieldOfCaption(fieldCaption);
        if (field.isEmpty() || goods->FieldIndex(field) < 0 || !EditOrAppend(*goods))
            return;
        if (goods->SetFieldValue(field, fieldValue))
            goods->Post();
    });
}

void MassClearFolder()
{
    TOrnavikTab *goods = Goods();
    if (!goods || gLoadRefused || !gImport->OvPapkiA())
        return;
    Guarded([&] { goods->DeleteFolderRowsInLoad(gImport->OvPapkiA()->CurrentFolder()); });
}

void MassGoToLast()
{
    if (TOrnavikTab *goods = Goods(); goods && !gLoadRefused)
        Guarded([&] { goods->Last(); });
}

void MassBeginLoad()
{
    // As the column operations begin theirs: at the level cap the user may save first and
    // the load then gets a fresh level.
    gLoadRefused = true;
    TOrnavikTab *goods = Goods();
    if (goods && goods->Connection())
        Guarded([&] { gLoadRefused = BeginWorkLevel(goods->Connection()) == 0; });
}

void MassReserved()
{
}

void MassRecalcFormulas()
{
    // The end of a load: a refused one ends here too.
    if (std::exchange(gLoadRefused, false) || !gImport || !gImport->OvFormatiFormuli() || !gImport->OvDBGrid())
        return;
    Guarded([] { gImport->OvDBGrid()->RecalcFormulas(); });
}

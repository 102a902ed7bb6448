/*
 * Keeps one list of field names in module-wide state and moves such lists to and from files.
 * CreateFieldCom must come first: until then, and again after DestroyFieldCom, the other list
 * calls report that there is no list. A second container caches the UTF-8 form of the items and is
 * emptied whenever the list changes. The two whole-file calls at the end leave that state alone.
 */
#include "mainlib/LibProcOrnavik_Com.h"

#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

#include <optional>

namespace {

// No value means no list was created, which CountFieldCom reports as -1.
std::optional<QStringList> gFieldList;
// The items as handed out, made afresh after every change of the list.
QList<QByteArray> gFieldTexts;

std::optional<QStringList> ReadLines(const QString &fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SplitTextLines(DecodeCp1251(file.readAll()));
}

bool WriteLines(const QString &fileName, const QStringList &lines)
{
    if (fileName.isEmpty())
        return false;
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n";
    }
    return WriteFileAtomically(fileName, EncodeCp1251(text));
}

} // namespace

namespace LibProcOrnavik_Com {

void CreateFieldCom(const QString &fileName)
{
    if (!gFieldList)
        gFieldList.emplace();
    if (std::optional<QStringList> lines = ReadLines(fileName))
        *gFieldList = std::move(*lines);
    if (gFieldList->isEmpty())
        gFieldList->append(TxtQuantity());
    gFieldTexts.clear();
}

int CountFieldCom()
{
    return gFieldList ? int(gFieldList->size()) : -1;
}

const char *GetFieldCom(int index)
{
    if (!gFieldList || index < 0 || index >= gFieldList->size())
        return "";
    // All items are converted together, so a pointer given out for item 0 stays good while item 1
    // is read.
    if (gFieldTexts.isEmpty()) {
        for (const QString &item : std::as_const(*gFieldList))
            gFieldTexts.append(item.toUtf8());
    }
    return gFieldTexts.at(index).constData();
}

bool SetFieldCom(int index, const QString &text)
{
    // The duplicate test includes the item itself, so setting an item to the text it already has
    // answers false.
    if (!gFieldList || index < 0 || index >= gFieldList->size() || text.isEmpty() || gFieldList->contains(text))
        return false;
    (*gFieldList)[index] = text;
    gFieldTexts.clear();
    return true;
}

bool SaveFieldsCom(const QString &fileName)
{
    return gFieldList && WriteLines(fileName, *gFieldList);
}

void DestroyFieldCom()
{
    gFieldList.reset();
    gFieldTexts.clear();
}

bool LoadAllFieldsCom(const QString &fileName, QString &text)
{
    const std::optional<QStringList> lines = ReadLines(fileName);
    if (!lines)
        return false;
    text.clear();
    for (const QString &line : *lines) {
        text += line;
        text += u"\r\n";
    }
    return true;
}

bool SaveAllFieldsCom(const QString &fileName, const QString &text)
{
    return WriteLines(fileName, SplitTextLines(text));
}

} // namespace LibProcOrnavik_Com

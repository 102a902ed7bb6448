// A table of a database file read for an import: its fields and its records, one after
// the other. The readers of .dbf, .db and .mdb files give their tables this way, and
// the query engine loads them from it.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include <optional>

// The 8-bit code pages a source's text is written in.
enum class TSourceCodePage { Cp866, Cp1251, Cp1252, Utf8 };

// The code page of a number as connection strings write it (866, 1251, 1252, 65001);
// none for any other.
std::optional<TSourceCodePage> SourceCodePageFromNumber(int number);
int SourceCodePageNumber(TSourceCodePage page);

// What a field's values are. Empty stands for the kinds that are not read (binary
// data, pictures): their values are always null.
enum class TSourceFieldKind { Text, Integer, Real, Date, DateTime, Time, Boolean, Empty };

struct TSourceField
{
    QString Name;
    TSourceFieldKind Kind = TSourceFieldKind::Text;
};

// Text of a source turned into Unicode by its code page.
class TSourceTextDecoder
{
public:
    explicit TSourceTextDecoder(TSourceCodePage page = TSourceCodePage::Cp866);
    QString Decode(QByteArrayView bytes);

private:
    TSourceCodePage FPage;
    QStringDecoder FDecoder;
};

class TSourceTable
{
public:
    virtual ~TSourceTable() = default;
    virtual const QList<TSourceField> &Fields() const = 0;
    // The next record's values, one for each field in field order: null, or by the
    // field's kind a QString, qint64, double, QDate, QDateTime, QTime or bool. False
    // after the last record; values are then left as they were.
    virtual bool NextRecord(QVariantList &values) = 0;
    // How many records the table says it holds, for progress and room; a hint only.
    virtual qint64 RecordCountHint() const { return 0; }
};

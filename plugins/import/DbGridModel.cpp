// The open query's records and the texts of their values.
#include "plugins/import/DbGridModel.h"

#include "foundation/LocaleFormat.h"
#include "goods/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

// Fifteen significant digits, as the data access wrote floating-point values: fixed
// point from 0.00001 up to fifteen whole digits, else a mantissa and "E" with the
// exponent ("1E15", "1,5E-6").
QString NumberText(double value)
{
    const QChar comma = LocaleFormat().DecimalSeparator;
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Catches negative zero as well, which would otherwise be written with its sign.
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // The 'g' format turns to an exponent below 0.0001 and from fifteen zeros up, so only
        // exponent -5 has to be brought back to fixed point. Its first digit is the fifth decimal,
        // and 5 + 14 = 19 decimals keep fifteen digits: "1.5e-05" becomes "0.000015".
        const int exponent = text.mid(e + 1).toInt();
        if (exponent == -5) {
            text = QString::number(value, 'f', 19);
            while (text.endsWith(u'0'))
                text.chop(1);
        } else {
            // Writing the exponent as a number drops its plus sign and leading zero: "1e+15"
            // becomes "1E15".
            text = text.left(e) + u'E' + QString::number(exponent);
        }
    }
    // The separator comes last, because the steps above work on text with a point.
    return text.replace(u'.', comma);
}

QDateTime Moment(const QString &text)
{
    QString iso = text;
    // Index 10 follows a date of the form yyyy-MM-dd; ISO parsing gets a "T" there in place of the
    // blank.
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T';
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Takes the date and clock time as written and labels them UTC without converting, so the
    // local time zone cannot shift them.
    if (moment.isValid())
        return QDateTime(moment.date(), moment.time(), Qt::UTC);
    // When no date with a time can be read, the date alone counts, at midnight.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

} // namespace

QString DbFieldText(const QVariant &value, TSourceFieldKind kind)
{
    if (!value.isValid() || value.isNull())
        return {};
    // The stored type decides before the column's kind: a number in a date column is written as a
    // number, and only Boolean changes how numbers read.
    switch (value.typeId()) {
    case QMetaType::Double:
        return kind == TSourceFieldKind::Boolean
            ? (value.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False"))
            : NumberText(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (kind == TSourceFieldKind::Boolean)
            return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(value.toLongLong());
    default:
        break;
    }
    const QString text = value.toString();
    switch (kind) {
    case TSourceFieldKind::Date:
    case TSourceFieldKind::DateTime: {
        // The short date, and the time when it is not midnight.
        const QDateTime moment = Moment(text);
        // Text that cannot be read as a moment is shown as it is stored.
        return moment.isValid() ? FormatDateTimeDisplay(QStringLiteral("c"), moment) : text;
    }
    case TSourceFieldKind::Time: {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        // A QDateTime needs some date beside the time; this one is day zero of OLE Automation
        // dates.
        return time.isValid()
            ? FormatDateTimeDisplay(LocaleFormat().LongTimeFormat, QDateTime(QDate(1899, 12, 30), time, Qt::UTC))
            : text;
    }
    case TSourceFieldKind::Empty:
        return {};
    default:
        return text;
    }
}

TDbGridModel::TDbGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TDbGridModel::SetResult(TQueryResult result)
{
    // The result and the open flag change between the two reset calls, so that attached views drop
    // their old indexes and read the new sizes.
    beginResetModel();
    FResult = std::move(result);
    FOpen = true;
    endResetModel();
}

void TDbGridModel::Close()
{
    beginResetModel();
    FResult.Clear();
    FOpen = false;
    endResetModel();
}

QStringList TDbGridModel::FieldNames() const
{
    QStringList names;
    for (const TQueryColumn &column : FResult.Columns)
        names.append(column.Name);
    return names;
}

QStringList TDbGridModel::RecordTexts(int record) const
{
    QStringList texts;
    // A record out of range still gives one text for each column, all of them empty, because
    // ItemText checks the range.
    for (int field = 0; field < FResult.Columns.size(); ++field)
        texts.append(ItemText(record, field));
    return texts;
}

QString TDbGridModel::ItemText(int row, int choice) const
{
    if (row < 0 || row >= FResult.Rows.size() || choice < 0 || choice >= FResult.Columns.size())
        return {};
    return DbFieldText(FResult.Rows[row].value(choice), FResult.Columns[choice].Kind);
}

int TDbGridModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent must give 0 rows, and likewise 0 columns below.
    return parent.isValid() ? 0 : int(FResult.Rows.size());
}

int TDbGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FResult.Columns.size());
}

QVariant TDbGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return ItemText(index.row(), index.column());
}

QVariant TDbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < FResult.Columns.size() ? QVariant(FResult.Columns[section].Name) : QVariant();
    // Rows are numbered from 1, while sections count from 0.
    return section + 1;
}

#include "platform/SqlColumnTypes.h"

#include <QRegularExpression>

TFieldKind FieldKindOfDeclaredType(QStringView declaredType, int *size)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*([A-Za-z][A-Za-z ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    if (size)
        *size = 0;
    const QRegularExpressionMatch match = shape.match(declaredType.toString());
    if (!match.hasMatch())
        return TFieldKind::Unknown;
    const QString name = match.captured(1).toUpper().simplified();
    const int declaredSize = match.captured(2).toInt();
    auto withSize = [&](TFieldKind kind, int defaultSize) {
        if (size)
            *size = declaredSize > 0 ? declaredSize : defaultSize;
        return kind;
    };

    if (name == u"INTEGER" || name == u"INT" || name == u"BIGINT" || name == u"SMALLINT" || name == u"TINYINT" ||
        name == u"LONG" || name == u"COUNTER" || name == u"BYTE")
        return TFieldKind::Integer;
    if (name == u"VARCHAR" || name == u"NVARCHAR" || name == u"CHAR" || name == u"NCHAR" ||
        name == u"CHARACTER VARYING" || name == u"CHARACTER")
        return withSize(TFieldKind::WideString, 255);
    if (name == u"TEXT")
        return declaredSize > 0 ? withSize(TFieldKind::WideString, 255) : TFieldKind::Memo;
    if (name == u"CLOB" || name == u"LONGTEXT" || name == u"MEMO")
        return TFieldKind::Memo;
    if (name == u"CURRENCY" || name == u"MONEY" || name == u"DECIMAL" || name == u"NUMERIC")
        return TFieldKind::Currency;
    if (name == u"DATETIME" || name == u"DATE" || name == u"TIME" || name == u"TIMESTAMP")
        return TFieldKind::DateTime;
    if (name == u"BOOLEAN" || name == u"BOOL" || name == u"LOGICAL" || name == u"BIT" || name == u"YESNO")
        return TFieldKind::Boolean;
    if (name == u"VARBINARY" || name == u"BINARY")
        return withSize(TFieldKind::VarBytes, 255);
    if (name == u"BLOB" || name == u"IMAGE" || name == u"LONGBINARY")
        return TFieldKind::Blob;
    if (name == u"REAL" || name == u"DOUBLE" || name == u"DOUBLE PRECISION" || name == u"FLOAT")
        return TFieldKind::Float;
    return TFieldKind::Unknown;
}

QString DeclaredTypeOfKind(TFieldKind kind, int size)
{
    switch (kind) {
    case TFieldKind::Integer:
        return QStringLiteral("INTEGER");
    case TFieldKind::WideString:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case TFieldKind::Currency:
        return QStringLiteral("CURRENCY");
    case TFieldKind::DateTime:
        return QStringLiteral("DATETIME");
    case TFieldKind::Boolean:
        return QStringLiteral("BOOLEAN");
    case TFieldKind::VarBytes:
        return QStringLiteral("VARBINARY(%1)").arg(size > 0 ? size : 255);
    case TFieldKind::Memo:
        return QStringLiteral("TEXT");
    case TFieldKind::Blob:
        return QStringLiteral("BLOB");
    case TFieldKind::Float:
        return QStringLiteral("DOUBLE");
    case TFieldKind::Unknown:
        break;
    }
    return {};
}

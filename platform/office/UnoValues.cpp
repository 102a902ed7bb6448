// Values between Qt and the office's API.
#include "platform/office/UnoValues.h"

#include <com/sun/star/uno/Exception.hpp>

#include <QFileInfo>
#include <QUrl>

#include <cmath>

// Both string types hold UTF-16, so units are copied without conversion, and the explicit length
// keeps any embedded nulls.
rtl::OUString ToUno(const QString &text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()), static_cast<sal_Int32>(text.size()));
}

QString FromUno(const rtl::OUString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getStr()), text.getLength());
}

rtl::OUString FileUrlOf(const QString &path)
{
    // Full encoding turns a space in the path into %20.
    return ToUno(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

QString PathOfFileUrl(const rtl::OUString &url)
{
    const QUrl address(FromUno(url));
    return address.isLocalFile() ? address.toLocalFile() : QString();
}

css::beans::PropertyValue NamedValue(const char *name, const css::uno::Any &value)
{
    css::beans::PropertyValue property;
    // The name must be plain ASCII.
    property.Name = rtl::OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

css::uno::Sequence<css::beans::PropertyValue> NamedValues(std::initializer_list<css::beans::PropertyValue> values)
{
    css::uno::Sequence<css::beans::PropertyValue> sequence(static_cast<sal_Int32>(values.size()));
    sal_Int32 i = 0;
    for (const css::beans::PropertyValue &value : values)
        sequence.getArray()[i++] = value;
    return sequence;
}

// An inch is 72 points or 2540 hundredths of a millimetre, so 12 points give 423.33, rounded to
// 423.
sal_Int32 HmmFromPoints(double points)
{
    return static_cast<sal_Int32>(std::lround(points * 2540.0 / 72.0));
}

// Not an exact inverse, because of that rounding: 423 comes back as about 11.99 points.
double PointsFromHmm(sal_Int32 hmm)
{
    return hmm * 72.0 / 2540.0;
}

css::uno::Reference<css::beans::XPropertySet> PropertiesOf(const css::uno::Reference<css::uno::XInterface> &object)
{
    // The throwing query also raises for a null reference.
    return css::uno::Reference<css::beans::XPropertySet>(object, css::uno::UNO_QUERY_THROW);
}

// The pointer must hold an exception. Rethrowing it lets the catch clauses sort it by type; the
// office's exceptions do not derive from std::exception and need their own clause.
QString OfficeErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const css::uno::Exception &exception) {
        return FromUno(exception.Message);
    } catch (const std::exception &exception) {
        return QString::fromLocal8Bit(exception.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

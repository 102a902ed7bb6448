// Values between Qt and the office's API: texts, file addresses, property lists and
// the office's lengths (hundredths of a millimetre) as points; and the guard every
// routine over the API puts round its calls.
#pragma once

#include <QString>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <exception>
#include <initializer_list>

rtl::OUString ToUno(const QString &text);
QString FromUno(const rtl::OUString &text);

// The file address of a path (relative paths are taken in the current folder), and
// the path of a file address (empty for any other address).
rtl::OUString FileUrlOf(const QString &path);
QString PathOfFileUrl(const rtl::OUString &url);

css::beans::PropertyValue NamedValue(const char *name, const css::uno::Any &value);
css::uno::Sequence<css::beans::PropertyValue> NamedValues(std::initializer_list<css::beans::PropertyValue> values);

// Points to hundredths of a millimetre (rounded) and back.
sal_Int32 HmmFromPoints(double points);
double PointsFromHmm(sal_Int32 hmm);

// Runs office calls; false when any of them fails, whatever it raised.
template<typename Calls> bool OfficeCallsSucceed(Calls calls)
{
    try {
        return calls();
    } catch (...) {
        return false;
    }
}

// The message of an error an office call raised ("?" when it has none to give).
QString OfficeErrorText(const std::exception_ptr &error);

// The properties of an office object; raises when it has none.
css::uno::Reference<css::beans::XPropertySet> PropertiesOf(const css::uno::Reference<css::uno::XInterface> &object);

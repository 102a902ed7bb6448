#include "mainwin/ProgramStart.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"

#include <cxxabi.h>

#include <any>
#include <functional>
#include <future>
#include <ios>
#include <memory>
#include <new>
#include <optional>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <variant>

namespace {

template<typename T> bool IsProperBase(const std::exception &exception)
{
    return dynamic_cast<const T *>(&exception) && typeid(exception) != typeid(T);
}

// The nearest standard class the exception derives from, most derived first, so that
// a class made from std::runtime_error names std::runtime_error.
QString NearestStandardBase(const std::exception &exception)
{
    struct TBase
    {
        bool (*Is)(const std::exception &);
        const char *Name;
    };
    static const TBase bases[] = {
        { &IsProperBase<std::ios_base::failure>, "std::ios_base::failure" },
        { &IsProperBase<std::future_error>, "std::future_error" },
        { &IsProperBase<std::regex_error>, "std::regex_error" },
        { &IsProperBase<std::system_error>, "std::system_error" },
        { &IsProperBase<std::range_error>, "std::range_error" },
        { &IsProperBase<std::overflow_error>, "std::overflow_error" },
        { &IsProperBase<std::underflow_error>, "std::underflow_error" },
        { &IsProperBase<std::runtime_error>, "std::runtime_error" },
        { &IsProperBase<std::out_of_range>, "std::out_of_range" },
        { &IsProperBase<std::length_error>, "std::length_error" },
        { &IsProperBase<std::domain_error>, "std::domain_error" },
        { &IsProperBase<std::invalid_argument>, "std::invalid_argument" },
        { &IsProperBase<std::logic_error>, "std::logic_error" },
        { &IsProperBase<std::bad_array_new_length>, "std::bad_array_new_length" },
        { &IsProperBase<std::bad_alloc>, "std::bad_alloc" },
        { &IsProperBase<std::bad_any_cast>, "std::bad_any_cast" },
        { &IsProperBase<std::bad_cast>, "std::bad_cast" },
        { &IsProperBase<std::bad_typeid>, "std::bad_typeid" },
        { &IsProperBase<std::bad_function_call>, "std::bad_function_call" },
        { &IsProperBase<std::bad_weak_ptr>, "std::bad_weak_ptr" },
        { &IsProperBase<std::bad_variant_access>, "std::bad_variant_access" },
        { &IsProperBase<std::bad_optional_access>, "std::bad_optional_access" },
        { &IsProperBase<std::bad_exception>, "std::bad_exception" },
    };
    for (const TBase &base : bases) {
        if (base.Is(exception))
            return QString::fromLatin1(base.Name);
    }
    return QStringLiteral("std::exception");
}

bool gEndedAtOnce = false;

} // namespace

tapp::tapp(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool tapp::notify(QObject *receiver, QEvent *event)
{
    return DeliverLoggingExceptions([&] { return QApplication::notify(receiver, event); });
}

void tapp::AppException()
{
    WriteErrorLog(CurrentExceptionLogText());
}

bool DeliverLoggingExceptions(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (...) {
        tapp::AppException();
        return false;
    }
}

QString DemangledTypeName(const char *mangled)
{
    if (!mangled)
        return QString();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

QString ExceptionLogText(const std::exception &exception)
{
    return ErrorLogExceptionText(0, DemangledTypeName(typeid(exception).name()), QString::fromUtf8(exception.what()),
                                 NearestStandardBase(exception));
}

QString CurrentExceptionLogText()
{
    try {
        throw;
    } catch (const std::exception &exception) {
        return ExceptionLogText(exception);
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        return ErrorLogExceptionText(0, DemangledTypeName(type ? type->name() : nullptr), QString(),
                                     QStringLiteral("std::exception"));
    }
}

QString StartParameter(const QStringList &arguments)
{
    return arguments.size() == 2 ? arguments.at(1) : QString();
}

bool DataFolderReady()
{
    QString message;
    if (CheckDataFolder(&message))
        return true;
    ShowMessageBox(nullptr, message, TxtAttention(), MbOk | MbIconError);
    return false;
}

void SetProgramEndedAtOnce()
{
    gEndedAtOnce = true;
}

bool ProgramEndedAtOnce()
{
    return gEndedAtOnce;
}

// A user at the window of an office the module under test started: the test reaches
// that office as a second client (through the pipe its command line names) and selects
// or closes there as the user's mouse would.
#pragma once

#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "tests/support/OfficeProcesses.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QFile>
#include <QStringList>

// The workbook of a file open in one of the offices of the test's home, reached as a
// second client of that office; empty when none shows it.
class TOfficeUser
{
public:
    explicit TOfficeUser(const QString &path)
    {
        static const css::uno::Reference<css::uno::XComponentContext> local = [] {
            rtl::Bootstrap::set("URE_BOOTSTRAP", "vnd.sun.star.pathname:" ORNAVIK_OFFICE_PROGRAM_DIR "/fundamentalrc");
            return cppu::defaultBootstrap_InitialComponentContext();
        }();
        const rtl::OUString url = FileUrlOf(path);
        for (const QString &pipe : PipeNames()) {
            try {
                const css::uno::Reference<css::uno::XComponentContext> remote(
                    css::bridge::UnoUrlResolver::create(local)->resolve(
                        ToUno("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext")),
                    css::uno::UNO_QUERY_THROW);
                const css::uno::Reference<css::container::XEnumeration> documents =
                    css::frame::Desktop::create(remote)->getComponents()->createEnumeration();
                while (documents->hasMoreElements()) {
                    const css::uno::Reference<css::frame::XModel> model(documents->nextElement(), css::uno::UNO_QUERY);
                    if (model.is() && model->getURL() == url)
                        Workbook.set(model, css::uno::UNO_QUERY);
                }
            } catch (...) {
            }
            if (Workbook.is())
                return;
        }
    }

    // Selects as the mouse would in the workbook's window: a block ("B2:D3") or, with
    // a column number from 0, that whole column.
    void Select(const char *block, int column = -1) const
    {
        const css::uno::Reference<css::container::XIndexAccess> sheets(
            css::uno::Reference<css::sheet::XSpreadsheetDocument>(Workbook, css::uno::UNO_QUERY_THROW)->getSheets(),
            css::uno::UNO_QUERY_THROW);
        const css::uno::Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), css::uno::UNO_QUERY_THROW);
        const css::uno::Any range = column >= 0
            ? css::uno::Reference<css::table::XColumnRowRange>(sheet, css::uno::UNO_QUERY_THROW)
                  ->getColumns()
                  ->getByIndex(column)
            : css::uno::Any(sheet->getCellRangeByName(rtl::OUString::createFromAscii(block)));
        css::uno::Reference<css::view::XSelectionSupplier>(TOfficeSession::ViewController(Workbook),
                                                           css::uno::UNO_QUERY_THROW)
            ->select(range);
    }

    // Closes the workbook as its window's close box does.
    void CloseWorkbook() const
    {
        css::uno::Reference<css::util::XCloseable>(Workbook, css::uno::UNO_QUERY_THROW)->close(true);
    }

    css::uno::Reference<css::lang::XComponent> Workbook;

private:
    // The pipes our offices accept their clients on, from their command lines.
    static QStringList PipeNames()
    {
        QStringList pipes;
        for (qint64 pid : ProcessesNaming(OfficeProfilesFolder())) {
            QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &argument : file.readAll().split('\0')) {
                const qsizetype at = argument.indexOf("pipe,name=");
                if (at < 0)
                    continue;
                const QString pipe = QString::fromUtf8(argument.mid(at + 10).split(';').value(0));
                if (!pipes.contains(pipe))
                    pipes.append(pipe);
            }
        }
        return pipes;
    }
};

#include "tests/officelayer/SharedOffice.h"

#include "tests/support/OfficeProcesses.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNameReplace.hpp>
#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/document/XEventsSupplier.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QFile>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

TOfficeSession *gOffice = nullptr;

class TSharedOfficeEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        delete gOffice;
        gOffice = nullptr;
        EXPECT_TRUE(ProcessesNaming(SharedOfficeRoot()).isEmpty()) << "an office of ours outlived its session";
    }
};

const auto *gEnvironment = testing::AddGlobalTestEnvironment(new TSharedOfficeEnvironment);

} // namespace

QString SharedOfficeRoot()
{
    return TestHomePath("office");
}

TOfficeSession &SharedOffice()
{
    if (!gOffice)
        gOffice = new TOfficeSession(SharedOfficeRoot(), TOfficeSession::TWindows::None);
    return *gOffice;
}

QString BodyText(const uno::Reference<lang::XComponent> &document)
{
    uno::Reference<text::XTextDocument> text(document, uno::UNO_QUERY);
    return text.is() ? FromUno(text->getText()->getString()) : QString();
}

QStringList FrameTexts(const uno::Reference<lang::XComponent> &document)
{
    QStringList texts;
    const uno::Reference<container::XIndexAccess> page(TOfficeSession::DrawPage(document), uno::UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < page->getCount(); ++i) {
        uno::Reference<uno::XInterface> shape(page->getByIndex(i), uno::UNO_QUERY);
        uno::Reference<text::XTextFrame> frame(shape, uno::UNO_QUERY);
        uno::Reference<beans::XPropertySet> properties(shape, uno::UNO_QUERY);
        if (!frame.is() && properties.is() && properties->getPropertySetInfo()->hasPropertyByName("TextBox") &&
            properties->getPropertyValue("TextBox").get<bool>())
            frame.set(properties->getPropertyValue("TextBoxContent"), uno::UNO_QUERY);
        if (frame.is())
            texts.append(FromUno(frame->getText()->getString()));
    }
    return texts;
}

int TableCount(const uno::Reference<lang::XComponent> &document)
{
    uno::Reference<text::XTextTablesSupplier> supplier(document, uno::UNO_QUERY_THROW);
    return uno::Reference<container::XIndexAccess>(supplier->getTextTables(), uno::UNO_QUERY_THROW)->getCount();
}

bool WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A document whose load runs a macro of its own that writes a file.
void MakeMacroDocument(TOfficeSession &session, const QString &path, const QString &marker)
{
    const uno::Reference<lang::XComponent> document = session.NewDocument(TOfficeDocumentKind::Text, false);
    ASSERT_TRUE(document.is());
    uno::Reference<document::XEmbeddedScripts> scripts(document, uno::UNO_QUERY_THROW);
    uno::Reference<script::XLibraryContainer> libraries(scripts->getBasicLibraries(), uno::UNO_QUERY_THROW);
    if (!libraries->hasByName("Standard"))
        libraries->createLibrary("Standard");
    uno::Reference<container::XNameContainer> library(libraries->getByName("Standard"), uno::UNO_QUERY_THROW);
    const QString source =
        QStringLiteral("Sub Main\n  Dim n As Integer\n  n = FreeFile\n  Open \"%1\" For Output As #n\n"
                       "  Print #n, \"ran\"\n  Close #n\nEnd Sub\n")
            .arg(marker);
    library->insertByName("Marker", uno::Any(ToUno(source)));
    uno::Sequence<beans::PropertyValue> event(2);
    event.getArray()[0].Name = "EventType";
    event.getArray()[0].Value <<= rtl::OUString("Script");
    event.getArray()[1].Name = "Script";
    event.getArray()[1].Value <<=
        rtl::OUString("vnd.sun.star.script:Standard.Marker.Main?language=Basic&location=document");
    uno::Reference<document::XEventsSupplier> events(document, uno::UNO_QUERY_THROW);
    events->getEvents()->replaceByName("OnLoad", uno::Any(event));
    ASSERT_TRUE(session.StoreDocument(document, path));
    session.CloseDocument(document);
}

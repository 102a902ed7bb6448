// The one office the tests of this program share, started at first use and ended when
// the program's tests are done, and the small helpers the office tests need.
#pragma once

#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"

#include <QString>
#include <QStringList>

// Headless, with its profiles under the test home's "office" folder.
TOfficeSession &SharedOffice();
QString SharedOfficeRoot();

// The body text of a text document.
QString BodyText(const css::uno::Reference<css::lang::XComponent> &document);
// The texts of the document's text frames and text boxes, in the draw page's order.
QStringList FrameTexts(const css::uno::Reference<css::lang::XComponent> &document);
int TableCount(const css::uno::Reference<css::lang::XComponent> &document);

bool WriteTestFile(const QString &path, const QByteArray &bytes);
// Stores a text document whose load runs a macro of its own that writes marker.
void MakeMacroDocument(TOfficeSession &session, const QString &path, const QString &marker);

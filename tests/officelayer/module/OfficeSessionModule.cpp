// Starts an office session that only the module's unload ends, with a changed
// document open in it.
#include "foundation/ModuleExports.h"
#include "platform/office/OfficeSession.h"

#include <com/sun/star/text/XTextDocument.hpp>

#include <memory>

namespace {

std::unique_ptr<TOfficeSession> gSession;

} // namespace

// The office's process number; 0 when it could not be started.
ORNAVIK_EXPORT int64_t StartOfficeWithChangedDocument(const char *profileRoot)
{
    try {
        gSession = std::make_unique<TOfficeSession>(QString::fromUtf8(profileRoot), TOfficeSession::TWindows::None);
        const css::uno::Reference<css::lang::XComponent> document =
            gSession->NewDocument(TOfficeDocumentKind::Text, false);
        css::uno::Reference<css::text::XTextDocument>(document, css::uno::UNO_QUERY_THROW)
            ->getText()
            ->setString("changed, never saved");
        return gSession->ProcessId();
    } catch (...) {
        return 0;
    }
}

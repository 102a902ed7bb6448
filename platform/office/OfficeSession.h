// Our own office process, reached over UNO: started at first need with a private
// profile of ours (never the user's office), no macro ever run, and ended by Quit, by
// the end of its owner or when this module is unloaded.
//
// A session is used from one thread at a time. Its office ends with the thread that
// started it, so that even a crash of ours leaves no office behind.
#pragma once

#include <QList>
#include <QString>

#include "platform/office/OfficeProfile.h"

#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>

class TOfficeSession
{
public:
    enum class TWindows {
        // With a display, an office that can show documents (hidden until asked);
        // without one, headless.
        Automatic,
        // Headless even when there is a display.
        None,
    };

    // profileRoot: the folder in which the session's private profile is kept.
    explicit TOfficeSession(const QString &profileRoot, TWindows windows = TWindows::Automatic);
    // Ends the office, as Quit does.
    ~TOfficeSession();
    TOfficeSession(const TOfficeSession &) = delete;
    TOfficeSession &operator=(const TOfficeSession &) = delete;

    // Starts the office and connects to it, unless it runs already. False when the
    // office program is missing or does not answer within its time limit.
    bool Start();
    // Whether our office runs and answers.
    bool IsRunning() const;
    // Whether the office runs (or will run) without any window.
    bool IsHeadless() const;
    // Closes our documents unsaved, ends the office and waits for its end, ending the
    // process when it does not stop in time. The session can be started again.
    void Quit();

    // The office's component context and desktop, starting the office at first need;
    // empty when it cannot be started.
    css::uno::Reference<css::uno::XComponentContext> Context();
    css::uno::Reference<css::frame::XDesktop2> Desktop();

    // A new document, or the document of a file (an absolute path, or relative to the
    // current folder). Macros never run; a visible document gets its own window (only
    // when the office is not headless), else the document is hidden. Empty on failure.
    css::uno::Reference<css::lang::XComponent> NewDocument(TOfficeDocumentKind kind, bool visible);
    css::uno::Reference<css::lang::XComponent> OpenDocument(const QString &path, bool visible, bool asTemplate = false);
    // Stores the document under path in the format of path's extension, over any file
    // there; the lock a killed office of ours left on that file is removed first.
    bool StoreDocument(const css::uno::Reference<css::lang::XComponent> &document, const QString &path);
    // Closes the document without saving it.
    bool CloseDocument(const css::uno::Reference<css::lang::XComponent> &document);
    // Shows (brought to the front) or hides the document's window; false when headless.
    bool ShowDocument(const css::uno::Reference<css::lang::XComponent> &document, bool visible);
    // The documents this session opened and that are still open, oldest first; one the
    // user closed in its window is no longer among them.
    QList<css::uno::Reference<css::lang::XComponent>> Documents() const;

    // The one draw page of a text document or of a sheet (its shapes, in their order);
    // empty for anything else.
    static css::uno::Reference<css::drawing::XDrawPage>
    DrawPage(const css::uno::Reference<css::uno::XInterface> &owner);
    // The document's view; raises when it has none.
    static css::uno::Reference<css::frame::XController>
    ViewController(const css::uno::Reference<css::lang::XComponent> &document);
    // Selects the object (a shape, a range of text or cells) in the document's view;
    // false when the view does not take it; raises when the document has no view.
    static bool Select(const css::uno::Reference<css::lang::XComponent> &document, const css::uno::Any &object);
    // The document's file name without its folder, or its title while it has no file.
    static QString DocumentName(const css::uno::Reference<css::lang::XComponent> &document);
    // Runs a command of the office (".uno:FontDialog") on the document's window; raises
    // when the office shows no windows or the command fails.
    void RunCommand(const css::uno::Reference<css::lang::XComponent> &document, const char *command);
    // The kind of a document; text when it is not a spreadsheet.
    static TOfficeDocumentKind DocumentKind(const css::uno::Reference<css::lang::XComponent> &document);

    // The office process, 0 when none runs.
    qint64 ProcessId() const;
    // The profile folder the running office uses; empty when none runs.
    QString ProfileFolder() const;

    struct TPrivate;

private:
    std::unique_ptr<TPrivate> d;
};

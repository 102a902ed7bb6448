/*
 * Tests dragging template files into and out of a folder list, with two temporary folders as the
 * shown one and the source. A drop passes through a filter for local files from elsewhere, a
 * question when the name is taken, the copy itself and a report of its outcome. The fixture
 * answers the question from a field and logs questions and reports, so tests can compare the
 * sequence as well as the files on disk. Tests enter at different depths: the copy call, drag
 * events sent to the list, mouse moves, and the template manager dialog with its message box.
 */
#include "mainwin/ComDragDrop.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibTextiStrok.h"
#include "mainwin/FileDrop.h"
#include "mainwin/cennDLG.h"
#include "platform/ShellListView.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The marker keeps a file that cannot be opened distinct from an empty one in a comparison.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the whole content. The file is closed when the function returns, so the bytes are on
// disk for the code under test. A failed assertion leaves this helper, not the test that called
// it.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The caller owns the returned data. Because of the link, even an empty list of files gives data
// with a URL in it, which lets a test offer a drag that has URLs but no files.
QMimeData *FilesData(const QStringList &files)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    // A link of the web among them is no file.
    urls.append(QUrl("https://example.org/tag.docx"));
    data->setUrls(urls);
    return data;
}

// The template folder shown in a list, and another folder the files come from.
class ComDragDropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FShown.isValid() && FOther.isValid());
        Write(Shown("tag.docx"), "old tag");
        Write(Other("tag.docx"), "new tag");
        Write(Other("price.xlsx"), "price");
        FList.SetRoot(FShown.path());
        FList.resize(400, 300);
        FDrop.SetShellListView(&FList);
        // Called when the target name is taken; the reference carries the answer back. The target
        // is logged relative to the shown folder, so a copy aimed anywhere else would show up as a
        // different path.
        FDrop.OnFileCopy = [this](QObject *, const QString &from, bool &rewrite, const QString &to) {
            Asked.append(QFileInfo(from).fileName() + ">" + QDir(FShown.path()).relativeFilePath(to));
            rewrite = Answer;
        };
        // Logs the outcome of each attempted copy, a declined replacement counting as failed.
        FDrop.OnFileCopyed = [this](QObject *, const QString &from, bool copied, const QString &) {
            Copied.append(QFileInfo(from).fileName() + (copied ? ":ok" : ":failed"));
        };
    }

    QString Shown(const QString &name) const { return FShown.filePath(name); }
    QString Other(const QString &name) const { return FOther.filePath(name); }

    // The order of the members matters on destruction: the drop handler goes first, while the list
    // it was given still exists, and the folders are deleted last.
    QTemporaryDir FShown;
    QTemporaryDir FOther;
    TShellListView FList;
    TDDShellListView FDrop;
    bool Answer = false;
    QStringList Asked;
    QStringList Copied;
};

} // namespace

// The logs tell apart two ways of not copying: a file already in the shown folder is passed over
// with neither question nor report, while a missing source or a "no" is reported as failed.
TEST_F(ComDragDropTest, ADroppedFileIsCopiedInAndOneOfTheSameNameOnlyReplacedOnYes)
{
    struct TCase
    {
        const char *Name;
        QStringList Files; // of the other folder unless they start with "shown:"
        bool Answer;
        QStringList Asked;
        QStringList Copied;
        QByteArray Tag; // the shown folder's tag.docx afterwards
    };
    const TCase cases[] = {
        { "a new name is copied without a question", { "price.xlsx" }, false, {}, { "price.xlsx:ok" }, "old tag" },
        { "yes replaces", { "tag.docx" }, true, { "tag.docx>tag.docx" }, { "tag.docx:ok" }, "new tag" },
        { "no keeps", { "tag.docx" }, false, { "tag.docx>tag.docx" }, { "tag.docx:failed" }, "old tag" },
        { "a mixed drop skips the shown folder's own file",
          { "price.xlsx", "shown:tag.docx", "tag.docx" },
          true,
          { "tag.docx>tag.docx" },
          { "price.xlsx:ok", "tag.docx:ok" },
          "new tag" },
        { "a missing source fails without a question", { "gone.docx" }, true, {}, { "gone.docx:failed" }, "old tag" },
    };
    for (const TCase &each : cases) {
        // Puts the shown folder back to its starting state, because earlier cases may have
        // replaced the tag or copied the price in. The refresh makes the list drop a price file
        // that is gone from disk.
        Write(Shown("tag.docx"), "old tag");
        QFile::remove(Shown("price.xlsx"));
        FList.Refresh();
        Asked.clear();
        Copied.clear();
        Answer = each.Answer;
        QStringList files;
        for (const QString &file : each.Files)
            files.append(file.startsWith("shown:") ? Shown(file.mid(6)) : Other(file));
        FDrop.CopyDroppedFiles(nullptr, files);
        EXPECT_EQ(Asked, each.Asked) << each.Name;
        EXPECT_EQ(Copied, each.Copied) << each.Name;
        EXPECT_EQ(Read(Shown("tag.docx")), each.Tag) << each.Name;
        // No refresh is made here after the copy, so the list must have picked up the new file by
        // itself.
        EXPECT_EQ(FList.FileNames().contains("price.xlsx"), each.Files.contains("price.xlsx")) << each.Name;
    }
    // The sources stay where they were.
    EXPECT_EQ(Read(Other("tag.docx")), "new tag");
}

// The new content is 64 KiB and the limit 1 KiB, so the copy breaks off after it has begun. The
// old file can survive that only if it is not overwritten in place.
TEST_F(ComDragDropTest, AFailingOverwriteKeepsTheOldFileWhole)
{
    Answer = true;
    Write(Other("tag.docx"), QByteArray(64 * 1024, 'n'));
    // A file-size limit makes every write past it fail, for root as for anyone.
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write return an error that the copy can handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowering just the soft limit leaves the hard one as it was, so the process may raise it
    // again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FDrop.CopyDroppedFiles(nullptr, { Other("tag.docx") });
    // The limit holds for the whole process, so it is lifted before the checks write any output,
    // and before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Copied, QStringList { "tag.docx:failed" });
    EXPECT_EQ(Read(Shown("tag.docx")), "old tag");
    // Nothing but the old file may remain, so a partly written temporary copy would fail here.
    EXPECT_EQ(QDir(FShown.path()).entryList(QDir::Files), QStringList { "tag.docx" });
}

TEST_F(ComDragDropTest, TheListTakesFilesFromOtherFoldersOnlyAndCopiesThemOnDrop)
{
    // Plays one drag the way the desktop delivers it: enter first, and the drop only if the enter
    // was accepted. The data belongs to this function and outlives both events, which merely point
    // to it.
    auto drag = [this](const QStringList &files) {
        std::unique_ptr<QMimeData> data(FilesData(files));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&FList, &enter);
        // The source offers copy and move, but the list must settle on copy; a move could make the
        // source delete its file.
        const bool accepted = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
        if (accepted) {
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(&FList, &drop);
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
        return accepted;
    };
    EXPECT_TRUE(FList.acceptDrops());
    // Out of the shown folder onto itself: refused.
    EXPECT_FALSE(drag({ Shown("tag.docx") }));
    EXPECT_TRUE(Copied.isEmpty());
    // Nothing but a link: no files, refused.
    EXPECT_FALSE(drag({}));
    EXPECT_TRUE(drag({ Other("price.xlsx") }));
    EXPECT_EQ(Copied, QStringList { "price.xlsx:ok" });
    EXPECT_EQ(Read(Shown("price.xlsx")), "price");
    EXPECT_TRUE(FList.FileNames().contains("price.xlsx"));
    // A style change of the list keeps it a drop target.
    FList.SetViewStyle(TShellListView::vsIcon);
    // Clears the earlier report, so that the next comparison sees just the drop made after the
    // style change.
    Copied.clear();
    Write(Other("shelf.xls"), "shelf");
    EXPECT_TRUE(drag({ Other("shelf.xls") }));
    EXPECT_EQ(Copied, QStringList { "shelf.xls:ok" });
}

TEST_F(ComDragDropTest, ADragOutStartsPastTenPixelsAndCarriesTheSelectedFiles)
{
    QList<QList<QUrl>> drags;
    // Replaces the real drag, which would block until the mouse is released. It takes over the
    // data, so it copies the URLs out and then deletes it.
    FDrop.RunDrag = [&](QMimeData *data) {
        drags.append(data->urls());
        delete data;
        return Qt::CopyAction;
    };
    // Nothing selected: no drag.
    FDrop.ListMouseMove(Qt::NoButton, QPoint(50, 50));
    FDrop.ListMouseMove(Qt::LeftButton, QPoint(70, 50));
    EXPECT_TRUE(drags.isEmpty());

    FList.SelectFile("tag.docx");
    FDrop.ListMouseMove(Qt::NoButton, QPoint(50, 50));
    // The distance is the sum of both directions: 5 + 5 = 10 is not yet past the limit, while 6 +
    // 5 = 11 in the next move is.
    FDrop.ListMouseMove(Qt::LeftButton, QPoint(55, 55));
    EXPECT_TRUE(drags.isEmpty());
    FDrop.ListMouseMove(Qt::LeftButton, QPoint(56, 55));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0], QList<QUrl> { QUrl::fromLocalFile(Shown("tag.docx")) });
    // Afterwards a new press point is needed.
    FDrop.ListMouseMove(Qt::LeftButton, QPoint(90, 90));
    EXPECT_EQ(drags.size(), 1);

    // The same through the view: pressed, then moved with the button held.
    FList.show();
    ASSERT_EQ(FList.SelectedFiles(), QStringList { Shown("tag.docx") });
    QWidget *viewport = FList.View()->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The press can change the selection, depending on what lies under the point, so the file is
    // selected again before the move.
    FList.SelectFile("tag.docx");
    // In a move event the changed button is none and the held one is in the button state. From
    // (20,20) to (40,20) is 20 pixels, well past the limit.
    QMouseEvent held(QEvent::MouseMove, QPointF(40, 20), viewport->mapToGlobal(QPointF(40, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &held);
    EXPECT_EQ(drags.size(), 2);
}

TEST_F(ComDragDropTest, TheTemplateManagerAsksBeforeADroppedTemplateReplacesOne)
{
    TScriptedMessageBoxes boxes;
    // The answers are used in order, one for each drop: the first keeps the old template, the
    // second replaces it.
    boxes.Answers = { IdNo, IdYes };
    TcennDLG_ manager;
    ASSERT_NE(manager.DDShellListView1, nullptr);
    // The dialog has to connect its own list and drop handler; nothing in this test does it.
    EXPECT_EQ(manager.DDShellListView1->ShellListView(), manager.ShellListView1);
    manager.ShellListView1->SetRoot(FShown.path());
    manager.DDShellListView1->CopyDroppedFiles(nullptr, { Other("tag.docx") });
    EXPECT_EQ(Read(Shown("tag.docx")), "old tag");
    manager.DDShellListView1->CopyDroppedFiles(nullptr, { Other("tag.docx") });
    EXPECT_EQ(Read(Shown("tag.docx")), "new tag");
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[0].Caption, TxtConfirmFileReplace());
    EXPECT_TRUE(boxes.Shown[0].Text.contains("(tag.docx)"));
    // The mask leaves just the button bits, so an icon or default button among the flags does not
    // matter.
    EXPECT_EQ(boxes.Shown[0].Flags & MbButtonsMask, MbYesNo);
}

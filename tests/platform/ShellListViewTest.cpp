/*
 * Checks which files a folder view lists and in what order, how its selection survives new
 * readings and changes of style, and how keys and mouse open an item. Each test fills its own
 * temporary folder. TShellListView is told to read it through SetRoot and Refresh, while
 * TShellFileList must also notice a change by itself.
 */
#include "platform/ShellListView.h"

#include "platform/FolderFileModel.h"
#include "platform/ShellFileList.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ShellListViewTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }

    // Returns the full path. The check inside is not a fatal one, because those can't be used in a
    // function that returns a value.
    QString Touch(const QString &name)
    {
        QFile file(FFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return file.fileName();
    }

    QTemporaryDir FFolder;
};

} // namespace

TEST_F(ShellListViewTest, ListsFilesOnlyHiddenOnesIncludedInNameOrder)
{
    Touch("b.doc");
    Touch(".hidden.txt");
    Touch("A.xlsx");
    // A folder named like a document must not be listed as a file.
    ASSERT_TRUE(QDir(FFolder.path()).mkdir("sub.doc"));
    TShellListView view;
    view.SetRoot(FFolder.path());
    EXPECT_EQ(view.FileNames(), QStringList({ ".hidden.txt", "A.xlsx", "b.doc" }));
    EXPECT_EQ(view.FilePath(2), FFolder.filePath("b.doc"));

    // The add-item handler decides what is listed from the next reading on.
    view.OnAddItem = [](const QString &name, bool &canAdd) { canAdd = !name.startsWith(u'.'); };
    view.Refresh();
    EXPECT_EQ(view.FileNames(), QStringList({ "A.xlsx", "b.doc" }));

    // A missing folder gives an empty list; the names of the previous folder must not remain.
    view.SetRoot(FFolder.filePath("missing"));
    EXPECT_EQ(view.Count(), 0);
}

TEST_F(ShellListViewTest, TheSelectionIsKeptByNameAcrossReadingsAndStyles)
{
    Touch("a.doc");
    Touch("c.doc");
    TShellListView view;
    view.SetRoot(FFolder.path());
    view.SelectIndex(1);
    EXPECT_EQ(view.SelectedName(), "c.doc");

    // A file added before the selected one moves it down a row; the name stays chosen.
    Touch("b.doc");
    view.Refresh();
    EXPECT_EQ(view.SelectedIndex(), 2);
    EXPECT_EQ(view.SelectedName(), "c.doc");

    for (int style : { TShellListView::vsIcon, TShellListView::vsList, TShellListView::vsReport }) {
        view.SetViewStyle(style);
        EXPECT_EQ(view.ViewStyle(), style);
        EXPECT_EQ(view.SelectedName(), "c.doc") << style;
    }
    // The loop ended with the report style, which has a view of its own; the small icons below use
    // the icon view.
    EXPECT_EQ(view.View(), view.ReportView);
    // A number that is none of the styles falls back to small icons.
    view.SetViewStyle(7);
    EXPECT_EQ(view.ViewStyle(), TShellListView::vsSmallIcon);
    EXPECT_EQ(view.View(), view.IconView);

    // The chosen file gone: nothing is chosen.
    ASSERT_TRUE(QFile::remove(FFolder.filePath("c.doc")));
    view.Refresh();
    // The selection must not slide to the file that now stands nearest.
    EXPECT_EQ(view.SelectedIndex(), -1);
    EXPECT_TRUE(view.SelectedName().isEmpty());
}

TEST_F(ShellListViewTest, AChangeOfTheFolderIsShownWithoutBeingAsked)
{
    TShellFileList list;
    list.SetFolder(FFolder.path());
    EXPECT_EQ(list.Count(), 0);
    Touch("new.txt");
    // The wait keeps the event loop running, through which the notice of the change arrives, and
    // gives up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.Count() == 1; }, 5000));
    list.SelectFile("new.txt");
    EXPECT_EQ(list.SelectedFiles(), QStringList({ FFolder.filePath("new.txt") }));
}

TEST_F(ShellListViewTest, EnterAndDoubleClickOpenTheItem)
{
    Touch("a.doc");
    Touch("b.doc");
    TShellListView view;
    view.SetRoot(FFolder.path());
    view.resize(300, 200);
    view.show();
    // Items have a usable place for the mouse only once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QList<int> opened;
    QObject::connect(&view, &TShellListView::ItemActivated, [&](int index) { opened.append(index); });
    view.SelectIndex(1);
    // Keys go to the inner view, mouse events to its viewport, whose coordinates the item
    // rectangle is taken in.
    QTest::keyClick(view.View(), Qt::Key_Return);
    const QPoint first = view.ItemRect(0).center();
    // With an empty rectangle the clicks would miss the item.
    ASSERT_FALSE(view.ItemRect(0).isEmpty());
    QTest::mouseClick(view.View()->viewport(), Qt::LeftButton, {}, first);
    // A click in the icon views selects the name alone, not the whole row.
    EXPECT_EQ(view.SelectedName(), "a.doc");
    EXPECT_EQ(view.SelectedFiles(), QStringList({ FFolder.filePath("a.doc") }));
    QTest::mouseDClick(view.View()->viewport(), Qt::LeftButton, {}, first);
    // Enter opened row 1 and the double click row 0; the single click only selected.
    EXPECT_EQ(opened, QList<int>({ 1, 0 }));
}

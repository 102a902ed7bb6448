/*
 * Drives the recent-files list against a real QMenu and compares the resulting menu with the names
 * that are stored. Each case hands over a placeholder action first and calls LoadFromSettings
 * afterwards, because the entries go where the placeholder stood. The settings outlive a single
 * test, so the two cases that store names use different sections.
 */
#include "foundation/OpenedFiles.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/OvTextBank.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The file menu's shape: the anchor, the placeholder after it, an item after that.
struct TFileMenu
{
    // Must stay the first member: the initialisers below call addAction on it, and members are
    // built in declaration order.
    QMenu Menu;
    QAction *Anchor = Menu.addAction("Файлы");
    QAction *Placeholder = Menu.addAction("placeholder");
    QAction *Close = Menu.addAction("Закрыть");

    // Putting an item before the anchor shows that entries follow the anchor and not the top of
    // the menu.
    TFileMenu() { Menu.insertAction(Anchor, new QAction("Загрузить", &Menu)); }

    QStringList Shape() const
    {
        QStringList shape;
        for (QAction *item : Menu.actions())
            shape.append(item->isSeparator() ? QString("---") : item->text());
        return shape;
    }
};

} // namespace

TEST(OpenedFiles, AddingFilesKeepsTwoSeparatorsAroundTheNewestFirst)
{
    TFileMenu file;
    TOpenedFiles opened;
    opened.SetSection("Меню файлов");
    opened.SetStartLine(true);
    opened.SetFinishLine(true);
    opened.SetPopupMenuItem(file.Placeholder);
    opened.LoadFromSettings();
    EXPECT_EQ(file.Shape(), (QStringList { "Загрузить", "Файлы", "---", "---", "Закрыть" }));
    EXPECT_EQ(opened.PopupMenuItem(), nullptr); // the placeholder is gone

    EXPECT_TRUE(opened.AddFileName("/data/a.txt"));
    EXPECT_TRUE(opened.AddFileName("/data/b.xls"));
    EXPECT_TRUE(opened.AddFileName("/DATA/A.TXT")); // the same file in other letter case moves up
    opened.LoadFromSettings(); // loading again never doubles the entries
    // The menu text puts the extension in brackets, while the stored names keep their plain form
    // and take the latest spelling.
    EXPECT_EQ(file.Shape(),
              (QStringList { "Загрузить", "Файлы", "---", "/DATA/A[.TXT]", "/data/b[.xls]", "---", "Закрыть" }));
    EXPECT_EQ(opened.ListFileNames(), (QStringList { "/DATA/A.TXT", "/data/b.xls" }));

    opened.ClearMenu();
    EXPECT_EQ(file.Shape(), (QStringList { "Загрузить", "Файлы", "Закрыть" }));
}

TEST(OpenedFiles, ShowsTheNewestMaxCountAndReportsTheChosenFile)
{
    TOvTextBank settings(nullptr, SettingsIniFile());
    settings.SetSection("Меню шести файлов");
    const QString longName = "/home/user/Документы/Прайс-листы поставщиков/лето/цены & скидки.xls";
    // Names are stored newest first, joined by "|". Six are written and five entries are expected,
    // so "/f" is the one left off the menu.
    ASSERT_TRUE(settings.WriteString("OpenedFiles", longName + "|/b|/c|/d|/e|/f"));

    TFileMenu file;
    TOpenedFiles opened;
    opened.SetSection("Меню шести файлов");
    opened.SetPopupMenuItem(file.Placeholder);
    opened.LoadFromSettings();
    const QList<TMyMenuItem *> entries = opened.Entries();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0]->FileName(), longName);
    EXPECT_EQ(entries[4]->FileName(), "/e");
    // A single "&" in an action's text marks a shortcut letter, so it is doubled to be drawn.
    // Shortening to 40 comes first, so the added character does not count towards the length.
    EXPECT_EQ(entries[0]->text(), ShortenPathForDisplay(longName, 40).replace("&", "&&"));

    QStringList chosen;
    QObject::connect(&opened, &TOpenedFiles::OnSelectFileItem,
                     [&](QObject *, const QString &name) { chosen.append(name); });
    entries[0]->trigger();
    EXPECT_EQ(chosen, QStringList { longName });
}

TEST(OpenedFiles, NothingIsAddedWithoutAPlaceOnAMenu)
{
    TOpenedFiles opened;
    EXPECT_FALSE(opened.AddFileName("/a"));

    QMenu menu; // a placeholder that is the menu's first item has no anchor
    QAction *placeholder = menu.addAction("placeholder");
    opened.SetPopupMenuItem(placeholder);
    opened.LoadFromSettings();
    EXPECT_EQ(menu.actions().size(), 1);
}

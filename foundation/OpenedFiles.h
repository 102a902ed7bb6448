// The recent-files menu: the last files imported, shown as entries of a menu after the
// item that stands before a placeholder, between two separator lines.
#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QMenu;
class TOpenedFilesList;

// One recent-files entry; it holds the full file name.
class TMyMenuItem : public QAction
{
    Q_OBJECT

public:
    TMyMenuItem(const QString &fileName, QObject *parent);

    QString FileName() const { return FFileName; }

private:
    QString FFileName;
};

class TOpenedFiles : public QObject
{
    Q_OBJECT

public:
    explicit TOpenedFiles(QObject *owner = nullptr);

    // The placeholder that marks where the entries go: at the first build, the item
    // before it in its menu becomes the anchor and the placeholder is destroyed. So it
    // must not be the first item of its menu.
    QAction *PopupMenuItem() const { return FPopupMenuItem; }
    void SetPopupMenuItem(QAction *placeholder) { FPopupMenuItem = placeholder; }
    QString Section() const;
    void SetSection(const QString &section);
    // Separator lines before and after the entries.
    bool StartLine() const { return FStartLine; }
    void SetStartLine(bool on) { FStartLine = on; }
    bool FinishLine() const { return FFinishLine; }
    void SetFinishLine(bool on) { FFinishLine = on; }
    // Always 2 to 10; 5 at first.
    int MaxCount() const;
    void SetMaxCount(int count);
    const QStringList &ListFileNames() const;

    // The name goes to the top of the stored list and the menu is built again; false
    // without a placeholder or an anchor, or when the name could not be stored.
    bool AddFileName(const QString &name);
    // Removes the entries and separator lines that this component put into the menu.
    void ClearMenu();
    // Reads the stored list and builds the menu: anchor, separator, the names newest
    // first (shortened to 40 characters), separator.
    void LoadFromSettings();
    bool SaveToSettings();
    void MenuItemClick(TMyMenuItem *entry);

    // The menu entries built now, newest first.
    QList<TMyMenuItem *> Entries() const;

signals:
    void OnSelectFileItem(QObject *sender, const QString &fileName);

private:
    QMenu *AnchorMenu() const;
    void InsertAfterAnchor(QAction *action);
    void InsertSeparatorAfterAnchor();

    TOpenedFilesList *FList;
    QPointer<QAction> FPopupMenuItem;
    QPointer<QAction> FAnchor;
    QList<QPointer<QAction>> FInserted;
    bool FStartLine = false;
    bool FFinishLine = false;
};

// The find-in-column dialog of the goods table: finds the next or previous row whose
// value in one column contains a text, in a query of its own over the same rows (or
// over the rows of all folders), and puts the goods table on the row found. One
// instance lives for the whole run, shown without waiting.
#pragma once

#include "platform/SqlDataSet.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TMyTab;

// Selects the folder of a found row (a folder's key) in the folders tree.
using TSelectFolder = std::function<void(int folderKey)>;

// Whether value contains text; without case both are compared in upper case.
bool FindTextMatches(const QString &value, const QString &text, bool caseSensitive);

class TFindFld_ : public QDialog
{
    Q_OBJECT

public:
    explicit TFindFld_(QWidget *owner = nullptr);

    // The goods table, the physical column searched, its caption and the callback.
    void Bind(TMyTab *table, const QString &column, const QString &caption, TSelectFolder selectFolder);
    std::optional<int> FolderKey() const { return FFolderKey; }
    void SetFolderKey(int key) { FFolderKey = key; }

    // Reads the rows to search again: the goods table's statement (or every row in
    // some folder, by folder, with "По всем папкам"), with its filter.
    void ReopenFindQuery();
    // Searches from the current find row (not tested again) down or up and puts the
    // goods table on the row found; without a match on its last (first) row. True when
    // a row matched.
    bool FindForward();
    bool FindBackward();

    TSqlDataSet &FindQuery() { return FFindQuery; }
    QString Column() const { return FColumn; }

    QLabel *LabelPoColumn;
    QLabel *LabelNameCol;
    QComboBox *CBVal;
    QToolButton *SpeedButton1;
    QCheckBox *ChRegistr;
    QCheckBox *ChAllPapki;
    QGroupBox *GroupBoxNapravlenie;
    QRadioButton *RadioVverx;
    QRadioButton *RadioVniz;
    QPushButton *SB_Find;
    QPushButton *OKBtn;
    QAction *EditPaste1;

public slots:
    // Esc and the close box: the goods table goes back to the row it had when the
    // dialog was shown.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Search(bool down, bool includeCurrent);
    bool CurrentRowMatches();
    void TextTyped(const QString &text);
    void EditSearchList();
    void PasteSearchText();

    QPointer<TMyTab> FTable;
    QString FColumn;
    TSelectFolder FSelectFolder;
    std::optional<int> FFolderKey;
    int FShownRecNo = 0;
    TSqlDataSet FFindQuery;
};

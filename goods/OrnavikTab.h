// The main window's goods data set: the goods data set that also shows one folder or
// several, stamps the shown folder into every posted row and toggles a row's mark.
#pragma once

#include "goods/TTabs.h"

#include <QList>

class TOrnavikTab : public TMyTab
{
    Q_OBJECT

public:
    explicit TOrnavikTab(QObject *parent = nullptr);
    ~TOrnavikTab() override;

    // Set once the connection is open; folder filtering and opening wait for it.
    bool Ready() const { return FReady; }
    void SetReady(bool ready) { FReady = ready; }
    // The folder key written into i2 of every posted row; 0 = none.
    int StampFolder() const { return FStampFolder; }

    // The post handler: the one found at construction first, then the folder key.
    void StampFolderKey();
    // Shows the rows of the given folder keys (a folder's i1; -1 rows in any folder,
    // -2 rows in no folder); false before Ready, with no keys or when the re-read fails.
    bool SetFolderFilter(const QList<int> &keys);
    void OpenIfReady();

    // The tag-count dialog (2 to 100, 2 offered): true and its number when confirmed.
    bool AskLabelCount(int &count);
    // On the mark column: asks the tag count and stores it; on any other column: "+"
    // becomes empty, anything else "+".
    void ToggleMark(const QString &column);

private:
    bool FReady = false;
    int FStampFolder = 0;
    THandler FPrevBeforePost;
};

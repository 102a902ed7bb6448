// The settings dialog "Настройки программы": printing output, confirmation dialogs, the
// firm name on tags, the barcode-font variant, the template folder, the database
// location, the access passwords, the field list of the outside command module and the
// days database copies are kept. OK writes the options; "Закрыть" writes none (a
// password ticked or cleared is stored at once by its own dialog).
#pragma once

#include "foundation/LibPasswords.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TLincsMainWindow;

class TCrTuneDB_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrTuneDB_(TLincsMainWindow *links, QWidget *owner = nullptr);

    // "..." chose a database file, or OK changed the connection variant.
    bool DatabaseLocationChanged() const { return FLocationChanged; }

    // The variant of the radio group: 0 per user, 1 all users, 2 a file of one's own.
    int ConnectionVariant() const;
    void SetConnectionVariant(int variant);
    // The template files of the chosen folder in ListViewCNN.
    void RefreshTemplateList();

    // The field list's buttons.
    void AddField();
    void InsertField();
    void RenameField();
    void DeleteField();
    void MoveFieldUp();
    void MoveFieldDown();
    // The two "..." buttons.
    void ChooseTemplateFolder();
    void ChooseDatabaseFile();

    QTabWidget *PageControl1;
    QWidget *TabPrint, *TabDialogs, *TabTags, *TabBarcode, *TabFolders, *TabProtection, *TabCom, *TabBackup;
    QRadioButton *RadioButtonMSWordExcel, *RadioButtonPrint;
    QCheckBox *Ch_pause;
    QSpinBox *time_pause;
    QLabel *LabelSeconds;
    QCheckBox *ChMetki, *ChTablica, *ChFlashPodskazki;
    QCheckBox *CH_show_firm;
    QLineEdit *EditFirmName;
    QComboBox *CEAN13;
    QTabWidget *PageControl2;
    QWidget *TabTemplateFolder, *TabDatabase;
    QCheckBox *ChPathSHCenn;
    QLineEdit *PathSHCenn;
    QToolButton *SBPathSHCenn;
    QListWidget *ListViewCNN;
    QGroupBox *RG_VarConnectMDB;
    QRadioButton *RBUserDatabase, *RBCommonDatabase, *RBAnyDatabase;
    QLabel *LabelPathMDB;
    QLineEdit *EditPathMDB;
    QToolButton *SB_PathMDB;
    QCheckBox *CheckStrTab, *CheckTab, *ChFormuli, *ChFormati, *ChShabloni, *ChTunesVneshD, *ChPapki, *ChVibPathDB;
    QListWidget *ListBoxFieldCom;
    QPushButton *BtnAddField, *BtnInsertField, *BtnDeleteField, *BtnRenameField;
    QToolButton *BtnFieldUp, *BtnFieldDown;
    QSpinBox *SpinCDSBaza;
    QPushButton *BitBtn1, *BtnClose;

public slots:
    // Esc, the close box and "Закрыть": nothing is written.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *AddPage(QTabWidget *pages, const QString &caption);
    void BuildPages();
    void LoadValues();
    void FirstShow();
    void ApplyTemplateFolderControls();
    void ApplyDatabaseControls();
    void ConnectionVariantChosen(int variant);
    void ProtectionClicked(QCheckBox *box, bool checked);
    void FontVariantChanged(int index);
    // A field name asked with the caption; false when cancelled, empty or refused.
    bool AskFieldName(const QString &caption, QString &name);
    bool FieldListLocked();
    void Save();

    QPointer<TLincsMainWindow> FLinks;
    QHash<QCheckBox *, TPasswordArea> FProtection;
    bool FLocationChanged = false;
    bool FShown = false;
    int FVariantAtOpening = 0;
    int FFontVariantAtOpening = 1;
    bool FBarHintsAtOpening = true;
    QString FFirmNameAtOpening;
};

// Shows the dialog for one use; changed := whether the database location changed, so
// that the caller reconnects.
void ShowSettingsDialog(TLincsMainWindow *links, bool &changed, QWidget *owner = nullptr);

// The word-processor template editor: a tool window over a visible word processor in
// which the user makes or changes a price-tag template.
#pragma once

#include "foundation/ModuleExports.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

// Each shows the editor on the template (a new one is made when the file does not
// exist), with the host's column captions or those of the list (one per line), and
// answers true once it has been closed; false, after the box that asks for the word
// processor, when it cannot be run.
bool EditTemplateWithHost(const TMassProc &host, const QString &templateFile);
bool EditTemplateWithFields(const QString &fields, const QString &templateFile);

// A length in points as the editor shows it: centimetres to two places, halves away
// from zero, with "," and no trailing zeros ("3,53", "2").
QString CentimetresText(double points);
// A typed length in centimetres ("," or "." as the decimal point) in points, to two
// places; false for a text that is no number.
bool TypedCentimetres(const QString &text, double &points);

// The first "Новый шаблон (N)" + extension (".doc") with N from 1 that no file of the
// folder has, letter case ignored; the whole path.
QString FreeTemplateName(const QString &folder, const QString &extension);
// That name in the template folder, offered in the file-name dialog: the name the user
// took, in the template folder unless it names a folder, with the extension when it
// has none.
QString ProposeTemplateName(const QString &extension, QWidget *owner = nullptr);

// Two arrow buttons, one above the other, that step a value up or down.
class TSpinButton : public QWidget
{
public:
    explicit TSpinButton(QWidget *parent);

    QToolButton *Up;
    QToolButton *Down;
};

class TCrNextMSWord_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrNextMSWord_(QWidget *owner = nullptr);
    ~TCrNextMSWord_() override;

    // Starts the word processor and shows it; false when it cannot be run.
    bool Start();
    // The captions of the field list (from the host, replaced by the list's lines when
    // it has any), the template, a new one when the file does not exist, and the
    // label's properties read into the controls.
    void Open();
    // A new template document; not initial: asked for by the user, who may save the
    // one open first.
    void NewTemplate(bool initial);
    // The preview refreshed from the page and the label (points), while it exists.
    void RefreshPlacement(double height, double width, double top, double left);

    QString FieldListText;
    std::optional<TMassProc> Host;
    QString TemplateFile;
    QString DefaultExtension = QStringLiteral(".doc");
    QString NewDocumentName;

    QPushButton *BitBNew;
    QToolButton *SpeedButton2;
    QCheckBox *CHTune;
    QTabWidget *PageControl1;
    QComboBox *ComboBox1;
    QPushButton *SBInsertPole;
    QPushButton *SB_InsertFirmName;
    QCheckBox *CB_insertDateTime;
    QWidget *PDateTime;
    QComboBox *formatDT;
    QCheckBox *InAsField;
    QPushButton *BitBInsertDateTime;
    QToolButton *SB_kursorLev;
    QToolButton *SB_kursorPrav;
    QPushButton *B_TunePropPage;
    QCheckBox *CH_Width;
    QPushButton *spkolich;
    QLabel *kolich;
    QLineEdit *LWidth;
    QLineEdit *LHeight;
    QLineEdit *LLeft;
    QLineEdit *LTop;
    TSpinButton *sWidth;
    TSpinButton *sHeight;
    TSpinButton *sLeft;
    TSpinButton *sTop;
    QPushButton *BitBVibratCvet;
    QComboBox *Texture;
    QPushButton *BitBLoadTextura;
    QPushButton *BitBLoadPic;
    QCheckBox *CheckBoxLineVisible;
    QPushButton *B_cvetLine;
    TSpinButton *SpinButton1;
    TSpinButton *SpinButton2;
    QComboBox *DashStyle;
    QPushButton *SB_LineZalivka;
    QPushButton *SB_Shrift;
    QTimer *TimerShowWord;

public slots:
    // The window's close: the template saved when the user wants it, the word processor
    // ended.
    void reject() override;

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void BuildControls();
    void SetTuneShown(bool shown);
    void ReadShape();
    bool CursorInLabel();
    void InsertField();
    void InsertFirmName();
    void InsertDateTime();
    void MoveCursor(bool right);
    void ShowCellDialog(bool borders);
    void ChooseFillColor();
    void ChooseLineColor();
    void LoadFill(bool texture);
    void ChooseTexture(int item);
    void SetLineVisible(bool visible);
    void StepLineWeight(double step);
    void StepTransparency(double step);
    void ChooseDashStyle(int item);
    // Changes one of the label's four lengths (0 left, 1 top, 2 width, 3 height).
    void StepGeometry(int which, double step);
    void TypedGeometry(int which);
    void WriteGeometry(int which, double value);
    void ShowPageSetup();
    void TogglePlacement(bool shown);
    void OptimizePlacement();
    void RefreshPlacementFromShape();
    void FollowWithPreview();
    void ShowHelp();
    // While a dialog of ours is open the editor gives up staying on top.
    void SetStaysOnTop(bool onTop);
    QString SaveTarget();
    void CloseEditor();

    QWidget *FTopPanel;
};

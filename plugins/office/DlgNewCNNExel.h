// The spreadsheet template editor: a tool window over a visible spreadsheet in which the
// user makes or changes a price-tag template, in five steps.
#pragma once

#include "platform/OpenFileDialog.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;

// Shows the editor on the workbook with the captions of the list (one per line) and
// answers true once it has been closed; false, after the box that asks for the
// spreadsheet, when it cannot be run.
bool EditTemplate(const QString &fields, const QString &templateFile);

class TNewExel : public QDialog
{
    Q_OBJECT

public:
    explicit TNewExel(QWidget *owner = nullptr);
    ~TNewExel() override;

    // Starts the hidden spreadsheet; false when it cannot be run.
    bool Start();
    // The template's file and folder, where the open and save dialogs start.
    void SetTemplate(const QString &templateFile);
    void SetFields(const QString &fields);
    // The workbook's grid, page and name read into the window; the spreadsheet shown.
    void ReadSettings();

    QTabWidget *PageControl1;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton15;
    QToolButton *SpeedButton16;
    QToolButton *SpeedButton5;
    QRadioButton *RBPortrait;
    QRadioButton *RBLandscape;
    QLineEdit *E_Width_columns;
    QLineEdit *E_Height_rows;
    QToolButton *SpeedButton4;
    QCheckBox *CB_Setka;
    QSpinBox *SE_cell_Left;
    QSpinBox *SE_cell_Top;
    QSpinBox *SE_cell_Interval;
    QSpinBox *SE_cell_Distanciay;
    QSpinBox *SE_cell_Width;
    QSpinBox *SE_cell_Height;
    QToolButton *SpeedButton6;
    QToolButton *SpeedButton11;
    QToolButton *SpeedButton12;
    QToolButton *SpeedButton13;
    QToolButton *SpeedButton18;
    QToolButton *SpeedButton19;
    QToolButton *SpeedButton20;
    QToolButton *SB_SelectionMergeCells;
    QToolButton *SB_SelectionNoMergeCells;
    QComboBox *ComboBoxFields;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton21;
    QToolButton *SpeedButton7;
    QToolButton *SpeedButton9;
    QToolButton *SpeedButton8;
    QToolButton *SpeedButton10;
    QToolButton *SpeedButton17;
    QToolButton *SpeedButton14;
    QTimer *TimerTop;

    TFileDialogRequest OpenDialog;
    TFileDialogRequest SaveDialog;

public slots:
    // The close box: the workbook saved when the user wants it, the spreadsheet ended.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void PlaceAtBottomRight();
    void CreateWorkbook();
    void OpenWorkbook();
    void CloseWorkbook();
    void ApplyGrid();
    void DrawLabel();
    // The label, or its first cell, selected; raises when the workbook has no label.
    void SelectLabel(bool firstCell);
    void ShowLabelDialog(int dialog, bool firstCell);
    void MoveCursor(int move);
    void SetSelectionFormula(const QString &formula);
    void InsertField();
    void Save(bool alwaysAsk);
    void ShowCaption();
    // Runs a button's work; an error outside the spreadsheet routines is shown.
    template<typename Work> void Guarded(Work work);

    QTimer *FPlaceTimer = nullptr;
    QString FTemplateFile;
    QString FFolder;
    bool FLoading = false;
};

// The parts both import dialogs are made of: the mapping rows "MYCH"n / "MYCB"n, and
// the three option panels (skip condition, load mode, sources list) that show and take
// the loader's options.
#pragma once

#include "plugins/import/ImportLoader.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class TCaptionPanel;

// The mapping rows of a loader, one check box and one list for each host column.
class TMappingRows
{
public:
    explicit TMappingRows(TImportLoader &loader);

    // Has the loader build its rows from the host and puts them into box under the
    // captions "Имя столбца таблицы" and contentCaption.
    void Build(QScrollArea *box, const QString &contentCaption, QObject *context);
    // Refills every list with items, keeping its row's choice (item 0 when none).
    void FillLists(const QStringList &items);
    // The loader's ticks and choices into the controls, and the ticks back.
    void ShowChoices();
    void TakeTicks();

    QList<QCheckBox *> Checks;
    QList<QComboBox *> Lists;

private:
    TImportLoader &FLoader;
    bool FUpdating = false;
};

class TImportOptionPanels : public QWidget
{
public:
    // The check boxes' object names differ between the dialogs, as does the modes
    // box's caption (which is part of its settings keys).
    TImportOptionPanels(const QString &skipBoxName, const QString &modesBoxName, const QString &modesCaption,
                        QWidget *parent);

    void ShowOptions(const TImportLoader &loader);
    void TakeOptions(TImportLoader &loader) const;
    // The host columns the chosen-field condition offers.
    void SetHostCaptions(const QStringList &captions);
    // A ticked box shows its panel whole, an unticked one only itself.
    void ShowSkipPanel();
    void ShowModesPanel();
    void ShowAddPanel();

    TCaptionPanel *PanelPropuskat;
    QCheckBox *SkipBox;
    QRadioButton *SkipAllEmpty;
    QRadioButton *SkipAnyEmpty;
    QRadioButton *SkipFirstEmpty;
    QRadioButton *SkipChosenEmpty;
    QComboBox *SkipField;
    TCaptionPanel *PanelRejimi;
    QCheckBox *ModesBox;
    QRadioButton *ModeClearFolder;
    QRadioButton *ModeFromEnd;
    QRadioButton *ModeFromCurrent;
    TCaptionPanel *PanelAddFile;
    QCheckBox *AddBox;
    QLineEdit *NameFile;
    QLineEdit *NameSource;

private:
    QButtonGroup *FSkipGroup;
    QButtonGroup *FModeGroup;
};

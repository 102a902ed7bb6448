/*
 * Lets the user tune how the labels are spread over the page while the preview shows each change.
 * Every control passes its value to the optimization, which is built on the preview's own
 * placement, and then the counts are read back and the preview repainted. OK simply closes and
 * keeps the result, while closing by rejection restores the placement first. The dialog holds a
 * reference to the preview, so the preview must outlive it.
 */
#include "plugins/office/CrVidTMSWord.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/office/CrVidMSWord.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

TCrVidTMSWord_::TCrVidTMSWord_(TCrVidMSWord_ &preview, QWidget *owner)
    // A dialog border without border icons.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , ChPola(new QCheckBox(this))
    , LColumns(new QLabel(this))
    , LRows(new QLabel(this))
    , SCountColumns(new QSpinBox(this))
    , SCountRows(new QSpinBox(this))
    , SpeedButton1(new QToolButton(this))
    , SpeedButton2(new QToolButton(this))
    , GBInterval(new QGroupBox(this))
    , RDefault(new QRadioButton(GBInterval))
    , RMini(new QRadioButton(GBInterval))
    , RMax(new QRadioButton(GBInterval))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
    , FPreview(preview)
    , FOptimization(preview.Placement())
{
    setObjectName("CrVidTMSWord_");
    setWindowTitle(TxtTagPlacementOptimization());
    setFixedSize(300, 226);
    const std::pair<QObject *, const char *> names[] = {
        { ChPola, "ChPola" },       { SCountColumns, "SCountColumns" }, { SCountRows, "SCountRows" },
        { SpeedButton1, "SpeedButton1" }, { SpeedButton2, "SpeedButton2" }, { RDefault, "RDefault" },
        { RMini, "RMini" },         { RMax, "RMax" },                   { OKBtn, "OKBtn" },
        { CancelBtn, "CancelBtn" },
    };
    for (const auto &[control, name] : names)
        control->setObjectName(name);

    ChPola->setGeometry(12, 10, 276, 22);
    LColumns->setGeometry(12, 40, 150, 22);
    SCountColumns->setGeometry(166, 40, 70, 24);
    SpeedButton1->setGeometry(242, 40, 46, 24);
    LRows->setGeometry(12, 70, 150, 22);
    SCountRows->setGeometry(166, 70, 70, 24);
    SpeedButton2->setGeometry(242, 70, 46, 24);
    GBInterval->setGeometry(12, 100, 276, 80);
    RDefault->setGeometry(10, 20, 256, 18);
    RMini->setGeometry(10, 38, 256, 18);
    RMax->setGeometry(10, 56, 256, 18);
    OKBtn->setGeometry(126, 190, 78, 26);
    CancelBtn->setGeometry(210, 190, 78, 26);

    SetControlCaption(ChPola, TxtRemoveFields());
    SetControlCaption(LColumns, TxtColumnCount());
    SetControlCaption(LRows, TxtRowCount());
    for (QToolButton *button : { SpeedButton1, SpeedButton2 })
        SetControlText(button, QStringLiteral("Max"), QStringLiteral("Максимальное количество"));
    SetControlCaption(GBInterval, u' ' + TxtInterval() + u' ');
    SetControlCaption(RDefault, TxtNoChanges());
    SetControlCaption(RMini, TxtMinimum());
    SetControlCaption(RMax, TxtMaximum());
    SetControlCaption(OKBtn, QStringLiteral("OK"));
    SetControlCaption(CancelBtn, TxtClose());
    OKBtn->setDefault(true);
    // The three buttons share the group box as parent, so checking one unchecks the others.
    RDefault->setChecked(true);
    // Filled in before the signals are connected, so the starting values do not come back as
    // changes by the user.
    ShowCounts();

    connect(SCountColumns, &QSpinBox::valueChanged, this, [this](int columns) {
        FOptimization.SetColumns(columns);
        Changed();
    });
    connect(SCountRows, &QSpinBox::valueChanged, this, [this](int rows) {
        FOptimization.SetRows(rows);
        Changed();
    });
    // Goes through the spin box, so the new count takes the same path as a typed one. At the
    // maximum already, the value does not change and nothing is recomputed.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SCountColumns->setValue(SCountColumns->maximum()); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SCountRows->setValue(SCountRows->maximum()); });
    const std::pair<QRadioButton *, TPlacementOptimization::TGap> gaps[] = {
        { RDefault, TPlacementOptimization::TGap::NoChanges },
        { RMini, TPlacementOptimization::TGap::Minimum },
        { RMax, TPlacementOptimization::TGap::Maximum },
    };
    // A click is reported only for the button pressed, whereas a toggle would also be reported for
    // the button that loses its mark and would apply its gap too.
    for (const auto &[button, gap] : gaps)
        connect(button, &QRadioButton::clicked, this, [this, gap] {
            FOptimization.SetGap(gap);
            Changed();
        });
    connect(ChPola, &QCheckBox::clicked, this, [this](bool checked) {
        FOptimization.SetNoMargins(checked);
        Changed();
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Connected to the override, so Cancel undoes the changes just as the Escape key does.
    connect(CancelBtn, &QPushButton::clicked, this, &TCrVidTMSWord_::reject);
}

void TCrVidTMSWord_::ShowCounts()
{
    // Setting a range can cut the current value and emit valueChanged; unblocked, that would feed
    // the cut number back into the optimization and enter Changed() again.
    const QSignalBlocker columns(SCountColumns);
    const QSignalBlocker rows(SCountRows);
    // The ranges come before the values, because a spin box cuts a value to its current range: a
    // count of 5 set under an old maximum of 3 would show as 3. A maximum below 1 leaves 1 as the
    // only value.
    SCountColumns->setRange(1, FOptimization.ColumnsMaximum());
    SCountRows->setRange(1, FOptimization.RowsMaximum());
    SCountColumns->setValue(FOptimization.Columns());
    SCountRows->setValue(FOptimization.Rows());
}

void TCrVidTMSWord_::Changed()
{
    // The counts are read back after any change, so the boxes show what the optimization holds now
    // and not merely what was typed.
    ShowCounts();
    FPreview.Repaint();
}

void TCrVidTMSWord_::reject()
{
    // Restored before the repaint, so the preview left on screen shows the placement from before
    // the dialog's changes.
    FOptimization.Restore();
    FPreview.Repaint();
    QDialog::reject();
}

void TCrVidTMSWord_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at every show, so a dialog shown again is centred again.
    CentreOnScreen(this);
}

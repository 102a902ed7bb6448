// The format picker of the format editor.
#include "plugins/calcform/CrFormati.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/calcform/LibFormFormt.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Offers the templates of FormatSamples as radio buttons, each beside a panel with the text it
// prints. Samples and Examples are filled in the order of FormatSamples, so one index means the
// same row in all three; Sample and eventFilter depend on this. ChooseFormatSample runs the dialog
// and passes on the chosen template.
TCrFormati_::TCrFormati_(QWidget *owner)
    : QDialog(owner)
    , RadioGroup1(new QGroupBox(this))
    , OKBtn(new QPushButton(this))
{
    setObjectName("CrFormati_");
    setWindowTitle(TxtColumnNumberFormatDefinition());
    RadioGroup1->setObjectName("RadioGroup1");
    OKBtn->setObjectName("OKBtn");
    SetControlCaption(RadioGroup1, QLatin1Char(' ') + TxtFormatsAndExamples() + QLatin1Char(' '));
    SetControlCaption(OKBtn, "OK");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *rows = new QGridLayout(RadioGroup1);
    rows->setColumnStretch(1, 1);
    for (const TFormatSample &sample : FormatSamples()) {
        auto *radio = new QRadioButton(RadioGroup1);
        SetControlCaption(radio, sample.Sample);
        auto *example = new TCaptionPanel(RadioGroup1);
        example->SetCaption(QStringLiteral("   ") + sample.Example);
        example->SetAlignment(Qt::AlignLeft);
        example->SetBevelOuter(TCaptionPanel::BevelLowered);
        example->SetColor(Qt::white);
        example->setMinimumSize(220, 24);
        example->setCursor(Qt::PointingHandCursor);
        // Sends the panel's events through eventFilter, which is how a click on an example reaches
        // its radio button.
        example->installEventFilter(this);
        // Samples.size() is the number of the row being built, 0 for the first sample, because the
        // button is appended only after both widgets are placed.
        rows->addWidget(radio, int(Samples.size()), 0);
        rows->addWidget(example, int(Samples.size()), 1);
        Samples.append(radio);
        Examples.append(example);
    }
    // Some sample is thus chosen from the start. first() needs a non-empty list, so FormatSamples
    // must give at least one.
    Samples.first()->setChecked(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
}

QString TCrFormati_::Sample() const
{
    const std::vector<TFormatSample> samples = FormatSamples();
    for (qsizetype i = 0; i < Samples.size(); ++i) {
        // The template is taken from the list by index, not from the button's caption, so nothing
        // done to the caption can change it.
        if (Samples.at(i)->isChecked())
            return samples.at(std::size_t(i)).Sample;
    }
    return samples.front().Sample;
}

bool TCrFormati_::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The pointer is only compared, and an object that is not one of the panels gives -1.
        const qsizetype index = Examples.indexOf(static_cast<TCaptionPanel *>(watched));
        if (index >= 0)
            Samples.at(index)->setChecked(true);
    }
    // The press is passed on even when it chose a sample.
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> ChooseFormatSample(QWidget *owner)
{
    TCrFormati_ dialog(owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Sample();
}

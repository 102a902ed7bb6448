// The format picker: the sample templates, each with the text it prints, one chosen.
#pragma once

#include <QDialog>
#include <QList>

#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class TCaptionPanel;

class TCrFormati_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrFormati_(QWidget *owner = nullptr);

    // The template of the chosen sample.
    QString Sample() const;

    QGroupBox *RadioGroup1;
    QList<QRadioButton *> Samples;
    // Beside each sample the text it prints; a click on one chooses its sample.
    QList<TCaptionPanel *> Examples;
    QPushButton *OKBtn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The chosen template on OK, none when the picker was closed otherwise.
std::optional<QString> ChooseFormatSample(QWidget *owner);

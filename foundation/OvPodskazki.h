// The hints pane of the main window: step-by-step hints that run their step when clicked.
#pragma once

#include <QFrame>
#include <QHash>

class QLabel;
class QToolButton;
class TCaptionPanel;

class TOvPodskazki : public QFrame
{
    Q_OBJECT

public:
    // Hidden at first, as the main window starts without it.
    explicit TOvPodskazki(QWidget *parent = nullptr);

    // 276 pixels wide unless its splitter is moved.
    QSize sizeHint() const override;

    void ToggleVisible();
    // Shows or hides the pane and reports it through opVisible.
    void SetShown(bool shown);

    TCaptionPanel *PanelTitle;
    QToolButton *SBClose;
    QLabel *LabelZG1, *LabelZG2, *LabelZG3, *LabelZG4, *LabelZG5;
    QLabel *LViborShablona1, *LCreateShablon, *LViborShablona2, *LViborTovara, *LPrint, *LImportExcel, *LPrice, *Lpapki,
        *LMoveToPapka;

signals:
    // Raised by the clickable hints; one that nobody connects does nothing.
    void opViborShablona(QObject *sender);
    void opCreateShablon(QObject *sender);
    void opViborTovara(QObject *sender);
    void opViborDBLTovara(QObject *sender);
    void opImportExcel(QObject *sender);
    void opPrice(QObject *sender);
    void opPapki(QObject *sender);
    void opMoveToPapka(QObject *sender);
    void opPrint(QObject *sender);
    void opVisible(QObject *sender, bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Heading(const QString &text);
    QLabel *Hint(const QString &text, void (TOvPodskazki::*raise)(QObject *));

    QHash<QLabel *, void (TOvPodskazki::*)(QObject *)> FClicks;
};

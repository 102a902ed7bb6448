// The road of a word-processor print inside the plug-in: the table text becomes one
// line per price tag, the modal progress window starts the label-sheet engine on its
// worker thread 300 ms after it appears, shows the engine's stages and closes itself
// 300 ms after the engine's end report.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QProgressBar;
class QTimer;
class TCaptionPanel;
class TCNNMSW;
class TTableText;

// The print table a job receives, from a loaded table: the unmarked rows dropped, each
// row repeated as often as its count says (every copy marked "+"), the line of field
// names removed, so that the captions are line 0 and every further line is one tag.
// Empty when that fails (too many tags).
QString PreparePrintTable(TTableText &table);
// The same from a table file or a table text; empty when the file cannot be read or
// the text holds fewer than two lines.
QString PreparePrintTableFromFile(const QString &fileName);
QString PreparePrintTableFromText(const QString &text);

class TPrnCnn : public QDialog
{
    Q_OBJECT

public:
    explicit TPrnCnn(QWidget *owner = nullptr);
    ~TPrnCnn() override;

    QString TemplateFile;
    QString FirmName;
    QString OutputDocument;
    QString TableText;
    QString WorkFolder;
    bool NoFirm = false;
    // How the job ended (TWordJobEnd); JobNotMade until the end report.
    int JobResult() const { return FJobResult; }

    // Escape does nothing while the job runs.
    void reject() override;

    // The engine's reports; they run on the window's thread, in the order sent.
    void JobProgress(int kind, int number, int position, int maximum);
    void JobEnded(int code);

    TCaptionPanel *PanelCaption;
    QProgressBar *ProgressBar1;
    QTimer *TimerPrint;
    QTimer *TimerClose;

    // The engine's sheet file for a template: the working folder, "list" and the
    // template's extension, its letter case kept.
    static QString SheetFileFor(const QString &workFolder, const QString &templateFile);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TimerPrintTimer();
    void TimerCloseTimer();

    int FJobResult;
    bool FMayClose = false;
    std::unique_ptr<TCNNMSW> FEngine;
};

// Each shows the window until the job has ended and answers how it ended
// (TWordJobEnd). The clipboard's text must begin with "NAME" (any letter case);
// otherwise no window opens and the answer is JobNoOffice, as the plug-in's install
// message follows. An output document that an office shows is told in a box and left
// as it is: no window opens and the answer is JobNotMade.
int PrintFromFile(const QString &templateFile, const QString &firmName, const QString &outputDocument, bool noFirm,
                  const QString &tableFile);
int PrintFromText(const QString &templateFile, const QString &firmName, const QString &outputDocument, bool noFirm,
                  const QString &tableText);
int PrintFromClipboard(const QString &templateFile, const QString &firmName, const QString &outputDocument,
                       bool noFirm);

/*
 * Turns tab-separated text into a document of labels, one label for each line after the captions.
 * Print stores its arguments and starts a thread that runs RunJob. RunJob brings the template in
 * as a sheet file, lays out copies of its first text box as a grid, fills as many copies of the
 * sheet as the lines need, then joins them into the output file. The steps share FLines,
 * FCurrentRow, FLabelsPerSheet and the missing markers, so they work only in that order. The end
 * code is changed along the way only to tell a missing office from other failures.
 */
#include "plugins/office/PCOMNNMSWord.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "platform/PathTools.h"
#include "platform/office/DocxDocument.h"
#include "platform/office/OfficeConvert.h"
#include "plugins/office/LibTableInStrings.h"
#include "plugins/office/LibThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace {

const QString kDocx = QStringLiteral(".docx");

QString LabelName(int index)
{
    return QStringLiteral("sh") + QString::number(index);
}

QString BaseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

QString Folder(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// A .doc template is worked on as .docx, beside the sheet file.
QString WorkingSheetFile(const QString &templateFile, const QString &sheetFile)
{
    // Only the extension changes, so the base name stays that of the sheet file, and
    // RemoveWorkingFiles can find the filled sheets made from either form.
    if (!HasExtension(templateFile, QStringLiteral("doc")))
        return sheetFile;
    return JoinPath(Folder(sheetFile), BaseName(sheetFile) + kDocx);
}

// The label of that index: the labels lead the shapes in their order, so the place
// of the same number is tried first.
int LabelIndex(const TDocxDocument &document, int label)
{
    const QString name = LabelName(label);
    if (label < document.ShapeCount() && document.Shape(label).Name == name)
        return label;
    return document.ShapeIndex(name);
}

} // namespace

// Counts how many labels of the given pitch fit, strictly: a usable width of 545 with a pitch of
// 180 gives 3, since 545 exceeds 540, while exactly 540 gives 2. The negated tests also turn a NaN
// into 0.
int LabelsFitting(double usable, double pitch)
{
    if (!(pitch > 0) || !(usable > pitch))
        return 0;
    int count = 1;
    while (usable > (count + 1) * pitch)
        ++count;
    return count;
}

TCNNMSW::TCNNMSW() = default;

TCNNMSW::~TCNNMSW()
{
    // The job works through this object's members, so the object must outlive the thread.
    if (FThread) {
        FThread->Terminate();
        FThread->WaitFor();
    }
}

void TCNNMSW::SetOwnerWindow(QWidget *window)
{
    FOwnerWindow = window;
}

bool TCNNMSW::Print(const QString &templateFile, const QString &sheetFile, const QString &outputFile,
                    const QString &firmName, const QString &firmMarker, const QString &tableText, bool noFirm,
                    TProgressProc onProgress)
{
    // Taking the flag in one step keeps a second call from overwriting the fields while a job
    // reads them. A true answer means only that the job has started; its outcome comes through
    // OnEnded.
    if (FBusy.exchange(true))
        return false;
    FTemplateFile = templateFile;
    FSheetFile = sheetFile;
    FOutputFile = outputFile;
    FFirmName = firmName;
    FFirmMarker = firmMarker;
    FTableText = tableText;
    FNoFirm = noFirm;
    FOnProgress = std::move(onProgress);
    try {
        FThread = TMyThread::Create(0, {}, [this](int32_t) { RunJob(); });
        if (FThread->Start())
            return true;
    } catch (...) {
    }
    // A failed start gives the flag back, so that a later call can try again.
    FThread.reset();
    FBusy = false;
    return false;
}

void TCNNMSW::RunJob()
{
    int end = JobMade;
    FLines = SplitTextLines(FTableText);
    FMissingMarkers.clear();
    FMarkersChecked = false;
    FCurrentRow = 1;
    FLabelsPerSheet = 0;

    RemoveWorkingFiles();
    const QString sheet = WorkingSheetFile(FTemplateFile, FSheetFile);
    bool laidOut = BringInTemplate(sheet, end);
    // Without an office the job ends with JobNoOffice and neither error box is shown here.
    if (end != JobNoOffice) {
        laidOut = laidOut && MakeSheetTemplate(sheet, int(FLines.size()));
        if (!laidOut) {
            // No half-made sheet template is ever filled.
            QFile::remove(sheet);
            ShowError(ShowSheetTemplateCreateError);
        }
        QStringList filled;
        const bool made = FillSheets(sheet, filled) && AssembleDocument(filled, end);
        if (!made && end != JobNoOffice) {
            ShowError(ShowDocumentCreateError);
            end = JobNotMade;
        }
    }
    // The flag is cleared before OnEnded is called, and OnEnded runs on the job's thread.
    FBusy = false;
    if (OnEnded)
        OnEnded(end);
}

bool TCNNMSW::BringInTemplate(const QString &sheet, int &end)
{
    if (sheet == FSheetFile)
        return CopyFileOver(FTemplateFile, sheet);
    TOfficeConvert convert(OfficeProfilesFolder());
    if (convert.Convert(FTemplateFile, sheet))
        return true;
    if (convert.OfficeUnavailable())
        end = JobNoOffice;
    return false;
}

bool TCNNMSW::MakeSheetTemplate(const QString &sheet, int count)
{
    TDocxDocument document;
    return document.Open(sheet) && LayOutSheet(document, count) && document.Save(sheet);
}

bool TCNNMSW::LayOutSheet(TDocxDocument &document, int count)
{
    // The footer carries the firm whatever the tags say.
    document.SetFooterText(FFirmName, TDocxAlignment::Right);
    // Footer and header are set before the label is examined, but they reach the disk only if the
    // whole layout succeeds, as MakeSheetTemplate saves last.
    document.ClearHeader();

    if (document.ShapeCount() == 0)
        return false;
    const TDocxShape label = document.Shape(0);
    if (label.Kind != TDocxShapeKind::TextBox || !(label.Width > 0) || !(label.Height > 0))
        return false;
    const TDocxPageSetup page = document.PageSetup();
    const double usableWidth = page.Width - page.LeftMargin - page.RightMargin;
    const double usableHeight = page.Height - page.TopMargin - page.BottomMargin;
    // The label's own offsets from the margins are the gaps between the labels.
    const double pitchX = label.Left + label.Width;
    const double pitchY = label.Top + label.Height;
    const int across = LabelsFitting(usableWidth, pitchX);
    const int down = LabelsFitting(usableHeight, pitchY);
    if (across == 0 || down == 0)
        return false;

    // Name and firm text go into the first label before it is cloned, so the copies take the firm
    // with them. With FNoFirm the marker is replaced by nothing and no firm is put in front.
    document.SetShapeName(0, LabelName(0));
    const QString firm = FNoFirm ? QString() : FFirmName;
    // One pass: a firm name that holds the marker is not searched again.
    const QList<int> found = document.ReplaceInShape(0, { { FFirmMarker, firm } });
    if (found.value(0) == 0 && !firm.isEmpty())
        document.PrependToShape(0, firm);

    // Further rows only as far as the tags need them (count is the lines, captions
    // included); every tag still finds a label on the first sheet then.
    int rows = down;
    // With 3 labels across and 7 lines (captions and 6 tags) this gives 1 + 7 / 3 = 3 rows, or 9
    // labels, unless fewer rows fit the page.
    if (count > 0)
        rows = std::min(down, 1 + count / across);
    int last = 0;
    int made = 1;
    for (int row = 0; row < rows; ++row) {
        // The first row starts at column 1 because the original label already fills column 0. With
        // a left offset of 10 and a pitch of 180, column 2 lands at 370.
        for (int column = row == 0 ? 1 : 0; column < across; ++column) {
            last = document.CloneShape(0, label.Left + column * pitchX, label.Top + row * pitchY, last);
            if (last < 0)
                return false;
            document.SetShapeName(last, LabelName(made++));
        }
        Progress(0, 0, row + 1, down);
    }
    // Set only once the grid is complete; it stays 0 after a failed layout, which makes FillSheet
    // refuse at once.
    FLabelsPerSheet = made;
    Progress(0, 0, made, made);
    return true;
}

bool TCNNMSW::FillSheets(const QString &sheet, QStringList &filled)
{
    for (int number = 1;; ++number) {
        const QString target = FilledSheetFile(sheet, number);
        // The first false ends the loop, and that is also the normal end once no tag is left. Text
        // with captions alone yields no sheet and so counts as a failure.
        if (!FillSheet(sheet, number, target))
            break;
        filled.append(target);
    }
    // A sheet that failed while tags were left would drop them from the document.
    return !filled.isEmpty() && FCurrentRow > int(FLines.size()) - 1;
}

bool TCNNMSW::FillSheet(const QString &sheet, int number, const QString &target)
{
    const int lastRow = int(FLines.size()) - 1;
    // Covers empty text too, where lastRow is -1.
    if (lastRow < FCurrentRow || FLabelsPerSheet == 0)
        return false;
    TDocxDocument document;
    if (!document.Open(sheet))
        return false;
    const QString captions = FLines.value(0);
    const int columns = CountParts(captions, u'\t');
    QStringList markers;
    // A caption "Name" is looked for in the label as "<Name>".
    for (int column = 0; column < columns; ++column)
        markers.append(u'<' + TrimBlanks(GetPart(captions, u'\t', column)) + u'>');
    const int maximum = FLabelsPerSheet * columns;
    int position = 1;

    QList<int> unused;
    // The row counter advances even for labels without a tag. With 24 labels and 30 tags the first
    // sheet takes rows 1 to 24 and the second 25 to 30; its other 18 labels are deleted and the
    // counter ends at 49, which stops the next call.
    for (int label = 0; label < FLabelsPerSheet; ++label, ++FCurrentRow) {
        const int index = LabelIndex(document, label);
        if (FCurrentRow > lastRow) {
            if (index >= 0)
                unused.append(index);
            continue;
        }
        // A missing label matters only when a tag is due for it; the counter then still points at
        // that tag.
        if (index < 0)
            return false;
        const QString &line = FLines[FCurrentRow];
        QList<TTextReplacement> replacements;
        QList<int> columnOf;
        for (int column = 0; column < columns; ++column) {
            // Markers the first label lacked are skipped from then on, since all labels are copies
            // of the same one. columnOf leads from a place in the shortened list back to its
            // column.
            if (FMissingMarkers.contains(markers[column], Qt::CaseInsensitive))
                continue;
            replacements.append({ markers[column], TrimBlanks(GetPart(line, u'\t', column)) });
            columnOf.append(column);
        }
        // All markers of a label in one pass, so that a value is never searched again.
        const QList<int> counts = document.ReplaceInShape(index, replacements);
        if (!FMarkersChecked) {
            for (qsizetype i = 0; i < counts.size(); ++i)
                if (counts[i] == 0)
                    FMissingMarkers.append(markers[columnOf[i]]);
            FMarkersChecked = true;
        }
        position += columns;
        // The position starts at 1, so after the last of 24 labels with 3 columns it would be 73;
        // it is held to the maximum of 72.
        Progress(1, number, std::min(position, maximum), maximum);
    }
    // Deleting from the highest index down keeps the indexes still to be deleted valid.
    std::sort(unused.begin(), unused.end(), std::greater<int>());
    for (int index : unused)
        document.DeleteShape(index);
    return document.Save(target);
}

bool TCNNMSW::AssembleDocument(const QStringList &filled, int &end)
{
    if (filled.isEmpty())
        return false;
    const int sheets = int(filled.size()) + 1;
    // The bar runs over the sheets joined to the first, and is full once the first holds them.
    const int joins = std::max(sheets - 2, 1);
    Progress(2, sheets, 0, joins);
    TDocxDocument output;
    if (!output.Open(filled.first()))
        return false;
    for (int n = 1; n < filled.size(); ++n) {
        TDocxDocument next;
        if (!next.Open(filled[n]) || !output.AppendDocument(next))
            return false;
        Progress(2, sheets, n, joins);
    }
    Progress(2, sheets, joins, joins);
    output.SetCompany(FFirmName);
    // Other formats are saved directly; a .doc is first saved as a .docx working file and then
    // converted by the office.
    if (!HasExtension(FOutputFile, QStringLiteral("doc")))
        return output.Save(FOutputFile);
    const QString assembled = AssembledFile();
    if (!output.Save(assembled))
        return false;
    TOfficeConvert convert(OfficeProfilesFolder());
    if (convert.Convert(assembled, FOutputFile))
        return true;
    if (convert.OfficeUnavailable())
        end = JobNoOffice;
    return false;
}

QString TCNNMSW::FilledSheetFile(const QString &sheet, int number) const
{
    return JoinPath(Folder(sheet), u'~' + BaseName(sheet) + QString::number(number) + FileExtension(sheet));
}

QString TCNNMSW::AssembledFile() const
{
    return JoinPath(Folder(FSheetFile), u'~' + BaseName(FSheetFile) + kDocx);
}

void TCNNMSW::RemoveWorkingFiles() const
{
    const QString folder = Folder(FSheetFile);
    const QString base = BaseName(FSheetFile);
    QFile::remove(FSheetFile);
    // The name "x.doc" serves only to make WorkingSheetFile answer the .docx form; no such file is
    // touched.
    QFile::remove(WorkingSheetFile(QStringLiteral("x.doc"), FSheetFile));
    QFile::remove(AssembledFile());
    // For a sheet file "sheet.docx" this matches "~sheet1.docx" and "~sheet12.doc", but not
    // "~sheet.docx", which is removed above. The base name is escaped because it may hold
    // characters with a meaning in a pattern.
    const QRegularExpression filled(u'^' + QRegularExpression::escape(u'~' + base) + QStringLiteral("\\d+\\.docx?$"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : ListFilesSorted(folder))
        if (filled.match(name).hasMatch())
            QFile::remove(JoinPath(folder, name));
}

void TCNNMSW::Progress(int kind, int number, int position, int maximum)
{
    // The callback runs on the job's thread, not on that of Print's caller.
    if (FOnProgress)
        FOnProgress(kind, number, position, maximum);
}

void TCNNMSW::ShowError(int (*box)(QWidget *))
{
    // Without an owner window the application object supplies the thread for the box. When that is
    // already the current thread the box is called directly, since a blocking queued call to one's
    // own thread would never return.
    QObject *context = FOwnerWindow ? static_cast<QObject *>(FOwnerWindow.data()) : QCoreApplication::instance();
    if (!context || context->thread() == QThread::currentThread()) {
        box(FOwnerWindow);
        return;
    }
    // The job waits for the box: the owner's thread never waits for the job meanwhile.
    QMetaObject::invokeMethod(
        context, [this, box] { box(FOwnerWindow); }, Qt::BlockingQueuedConnection);
}

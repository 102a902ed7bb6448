// The export bodies of the import plug-ins.
#include "plugins/import/ImportExports.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "platform/OpenFileDialog.h"
#include "plugins/import/ImportMessages.h"

#include <QByteArray>
#include <QFileInfo>

namespace {

// Source names are at most this long, whatever room the caller gives.
constexpr int kSourceNameCharacters = 255;
const QString Unknown = QStringLiteral("???");

// Keeps the bytes alive that GetSourceExport points its caller to. A local QByteArray would be
// destroyed on return and leave the pointer dangling, and the next successful call replaces what
// is stored here.
QByteArray gSourceAnswer;

bool IsFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString FromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

int32_t ImportExport(const TImportDialog &dialog, const char *file, const TMassProc *host)
{
    try {
        TImportDialogCall call;
        // A null host becomes a table of null procedures, which the loader tests one by one before
        // calling, so the dialog still opens and simply has nobody to hand values to.
        call.Host = host ? *host : TMassProc {};
        call.File = FromUtf8(file);
        if (!IsFile(call.File)) {
            ShowFileNotFoundWarning(PluginOwnerWindow(), call.File);
            return 0;
        }
        dialog(call);
        return 0;
    } catch (...) {
        return kExportFailed;
    }
}

int32_t ImportTuneExport(const TImportDialog &dialog, const char *file, const TMassProc *host, int32_t mode)
{
    try {
        TImportDialogCall call;
        call.Host = host ? *host : TMassProc {};
        const QString given = FromUtf8(file);
        call.File = given;
        if (!IsFile(given)) {
            QWidget *owner = PluginOwnerWindow();
            if (AskFindMissingFile(owner, given) != IdYes)
                return 0;
            const QFileInfo info(given);
            // The filter is built from the missing file's own name: "prices.csv" gives "prices.csv
            // (*.csv)", and a name without a suffix, such as "prices", gives "prices (*)".
            const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
            TFileDialogRequest request;
            request.StartFolder = info.absolutePath();
            request.InitialFile = info.fileName();
            request.DefaultSuffix = info.suffix();
            request.Filters = { info.fileName() + QStringLiteral(" (*") + extension + u')' };
            call.File = ChooseOpenFile(owner, request);
            // Leaving the file dialog without a usable file ends the call with 0, the same answer
            // as declining the search.
            if (!IsFile(call.File))
                return 0;
        }
        // Filled only when another file was chosen. If a.txt was missing and b.txt was picked,
        // File is b.txt and PreviousFile is a.txt; picking a path equal to the given one leaves it
        // empty.
        call.PreviousFile = call.File == given ? QString() : given;
        call.Tuned = true;
        call.Mode = mode;
        dialog(call);
        return 0;
    } catch (...) {
        return kExportFailed;
    }
}

const char *GetSourceExport(TTuneFolder folder, const char *settingsFile, char *sourceName, int32_t maxLength,
                            uint8_t *exists)
{
    try {
        // Cuts twice by characters, first to 255 and then to maxLength, before the bytes are
        // limited by the buffer. The buffer is taken to hold maxLength + 1 bytes, the extra one
        // for the terminator. Widening before the addition keeps the largest int32_t from
        // overflowing where qsizetype has 64 bits.
        const auto giveName = [&](const QString &name) {
            if (sourceName && maxLength >= 0)
                Utf8ToBuffer(LeftCharacters(LeftCharacters(name, kSourceNameCharacters), maxLength), sourceName,
                             qsizetype(maxLength) + 1);
        };
        giveName(Unknown);
        if (exists)
            *exists = 0;
        const QString settings = FromUtf8(settingsFile);
        const QString addKey = SettingsKey(TxtAddFileToRefreshSources());
        QString source = Unknown;
        if (TuneKeyExists(folder, settings, addKey)) {
            source = ReadTuneValue(folder, settings, SubKey(addKey, QStringLiteral("Name_file")));
            QString name = ReadTuneValue(folder, settings, SubKey(addKey, QStringLiteral("Name_source")));
            if (source.isEmpty())
                source = Unknown;
            if (name.isEmpty())
                name = Unknown;
            giveName(name);
            // "???" names no file, even where a file of that name lies in the current folder.
            if (exists)
                *exists = source != Unknown && IsFile(source) ? 1 : 0;
        }
        gSourceAnswer = source.toUtf8();
        return gSourceAnswer.constData();
    } catch (...) {
        return nullptr;
    }
}

/*
 * Sets up a tag document that an office seems to have open, and checks that a print refuses to
 * touch it. The document gets a dummy content and a lock file beside it, named and laid out as
 * LibreOffice does. The check then runs the caller's print on each output and expects one message,
 * code 0 and nothing changed. The profile path in the lock decides whose office it is.
 */
#include "tests/office/ShownTagDocuments.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "tests/support/DesktopOpenings.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool WriteShownTagDocument(const QString &document, const QString &profileFolder)
{
    return WriteBytes(document, "the earlier tags") &&
           WriteBytes(OfficeLockOf(document),
                      ",user,host,27.12.2026 02:40," + QUrl::fromLocalFile(profileFolder).toEncoded() + ';');
}

QString OfficeLockOf(const QString &document)
{
    const QFileInfo info(document);
    // For "tags.xlsx" this gives ".~lock.tags.xlsx#" in the same folder.
    return info.absolutePath() + "/.~lock." + info.fileName() + '#';
}

void ExpectShownTagDocumentsLeftAlone(const QStringList &outputs, const std::function<int(const QString &)> &print)
{
    for (const QString &output : outputs) {
        ASSERT_TRUE(WriteShownTagDocument(output, "/home/user/.config/libreoffice/4"));
        const std::string name = output.toStdString();
        TOpenedDocuments desktop;
        // Starts at -1 so that a print that never ran is not taken for the expected 0.
        int code = -1;
        EXPECT_EQ(AnsweringBoxes([&] { code = print(output); }),
                  QStringList { TxtAttention() + ": " + TxtTagDocumentInUse() + ' ' + output });
        EXPECT_EQ(code, 0) << name;
        EXPECT_TRUE(desktop.Opened.isEmpty()) << name;
        EXPECT_EQ(FileBytes(output), "the earlier tags") << name;
        EXPECT_TRUE(QDir(WorkFolder()).isEmpty()) << name;
    }
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

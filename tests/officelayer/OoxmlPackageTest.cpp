#include "platform/office/OoxmlPackage.h"

#include "tests/support/OoxmlFixtures.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString DocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

QString MakePackage(const QString &name)
{
    const QString path = TestHomePath(name);
    EXPECT_TRUE(OoxmlFixture::WritePackage(
        path,
        { { "_rels/.rels", {}, OoxmlFixture::Relationships({ { "officeDocument", "word/document.xml" } }) },
          { "word/document.xml", DocumentType, "<document/>" },
          { "word/_rels/document.xml.rels",
            {},
            OoxmlFixture::Relationships({ { "image", "media/a.png" }, { "footer", "footer1.xml" } }) },
          { "word/footer1.xml", "application/x-footer", "<ftr/>" },
          { "word/media/a.png", {}, OoxmlFixture::PngPicture() },
          { "custom/unknown.bin", {}, QByteArray("\x00\x01\x02zip", 6) } }));
    return path;
}

} // namespace

TEST(OoxmlPackage, KeepsUntouchedPartsAndTheContentTypesAndRelationshipsOfChangedOnes)
{
    const QString path = MakePackage("a.docx");
    TOoxmlPackage package;
    ASSERT_TRUE(package.Open(path)) << package.LastError().toStdString();
    EXPECT_EQ(package.RelatedPart({}, "officeDocument"), "word/document.xml");
    EXPECT_EQ(package.RelatedPart("word/document.xml", "footer"), "word/footer1.xml");
    EXPECT_EQ(package.ContentType("WORD/Document.xml"), DocumentType);
    EXPECT_EQ(package.ContentType("word/media/a.PNG"), "image/png");

    package.WritePart("word/document.xml", "<document>changed</document>");
    package.WritePart("word/media/b.png", OoxmlFixture::PngPicture(Qt::blue));
    const QString id = package.AddRelationship("word/document.xml", OoxmlRel::Base + QString("image"), "media/b.png");
    EXPECT_EQ(id, "rId3");
    package.RemovePart("word/footer1.xml");
    package.RemoveRelationship("word/document.xml", "rId2");
    EXPECT_EQ(package.FreePartName("word/media/image", ".png"), "word/media/image1.png");
    const QString saved = TestHomePath("b.docx");
    ASSERT_TRUE(package.Save(saved)) << package.LastError().toStdString();

    TOoxmlPackage again;
    ASSERT_TRUE(again.Open(saved)) << again.LastError().toStdString();
    EXPECT_EQ(again.PartNames().first(), "[Content_Types].xml");
    EXPECT_EQ(again.ReadPart("custom/unknown.bin"), QByteArray("\x00\x01\x02zip", 6));
    EXPECT_EQ(again.ReadPart("word/document.xml"), "<document>changed</document>");
    EXPECT_EQ(again.ReadPart("word/media/b.png"), OoxmlFixture::PngPicture(Qt::blue));
    EXPECT_FALSE(again.HasPart("word/footer1.xml"));
    EXPECT_EQ(again.ContentType("word/footer1.xml"), "application/xml"); // the override went
    const QList<TOoxmlRelationship> relationships = again.Relationships("word/document.xml");
    ASSERT_EQ(relationships.size(), 2);
    EXPECT_EQ(relationships[1].Id, "rId3");
    EXPECT_EQ(TOoxmlPackage::ResolveTarget("word/document.xml", relationships[1].Target), "word/media/b.png");
    // The original is as it was.
    TOoxmlPackage original;
    ASSERT_TRUE(original.Open(path));
    EXPECT_TRUE(original.HasPart("word/footer1.xml"));
}

TEST(OoxmlPackage, ResolvesAndMakesRelativeTargets)
{
    struct TCase
    {
        const char *Source;
        const char *Target;
        const char *Part;
    };
    const TCase cases[] = {
        { "word/document.xml", "media/image1.png", "word/media/image1.png" },
        { "xl/worksheets/sheet1.xml", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml" },
        { "", "word/document.xml", "word/document.xml" },
        { "word/document.xml", "/customXml/item1.xml", "customXml/item1.xml" },
        { "word/document.xml", "media/image%201.png", "word/media/image 1.png" },
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(TOoxmlPackage::ResolveTarget(c.Source, c.Target), c.Part) << c.Target;
        if (QString(c.Target).startsWith("/") || QString(c.Target).contains('%'))
            continue;
        EXPECT_EQ(TOoxmlPackage::RelativeTarget(c.Source, c.Part), c.Target) << c.Part;
    }
    EXPECT_EQ(TOoxmlPackage::RelationshipsPartName(""), "_rels/.rels");
    EXPECT_EQ(TOoxmlPackage::RelationshipsPartName("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
}

TEST(OoxmlPackage, RefusesWhatIsNoPackageAndLeavesTheOldFileWhenSavingFails)
{
    const QString text = TestHomePath("plain.docx");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no zip archive");
    file.close();
    TOoxmlPackage package;
    EXPECT_FALSE(package.Open(text));
    EXPECT_TRUE(package.LastError().contains("no office document")) << package.LastError().toStdString();
    EXPECT_FALSE(package.Open(TestHomePath("missing.docx")));

    // A zip archive without content types is no office document either.
    const QString bare = TestHomePath("bare.zip");
    {
        TOoxmlPackage zip;
        zip.Create();
        zip.WritePart("a.txt", "a");
        ASSERT_TRUE(zip.Save(bare));
        TOoxmlPackage reopened;
        ASSERT_TRUE(reopened.Open(bare));
        reopened.RemovePart("[Content_Types].xml");
        ASSERT_TRUE(reopened.Save(bare));
    }
    EXPECT_FALSE(package.Open(bare));

    const QString path = MakePackage("kept.docx");
    ASSERT_TRUE(package.Open(path));
    package.WritePart("word/document.xml", "<document>new</document>");
    ::chmod(QFile::encodeName(path).constData(), 0444);
    EXPECT_FALSE(package.Save(path));
    EXPECT_FALSE(package.LastError().isEmpty());
    EXPECT_FALSE(package.Save(TestHomePath("no-such-folder/out.docx")));
    ::chmod(QFile::encodeName(path).constData(), 0644);
    TOoxmlPackage old;
    ASSERT_TRUE(old.Open(path));
    EXPECT_EQ(old.ReadPart("word/document.xml"), "<document/>");
}

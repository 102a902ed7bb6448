// The defaults exports of OrnavikLibKivo.so over "ornavik_cmdProg.ini".
#include "tests/mainlib/MainLibraryFixture.h"

#include "foundation/LibPathsFiles.h"
#include "platform/IniFile.h"

#include <QDir>

using LibBoxINIFileTest = MainLibraryTest;

// Calls the getter and setter exports by name and checks them against the ini file, which the
// tests read for themselves through TIniFile. A setter is thus tested twice: by its getter, and by
// the section and key it wrote. Without a stored value the getters give built-in defaults, and a
// setter that cannot write answers false.
TEST_F(LibBoxINIFileTest, FreshDataFolderGivesTheDefaults)
{
    EXPECT_STREQ(Export<TGetDefaultTextProc>("GetDefaultFields")(), "");
    EXPECT_STREQ(Export<TGetDefaultTextProc>("GetDefaultLabelTemplate")(), "");
    EXPECT_STREQ(Export<TGetDefaultTextProc>("GetDefaultFilePriceLabels")(), "Ценники на товар Ornavik");
    EXPECT_STREQ(Export<TGetDefaultTextProc>("GetDefaultTextFileName")(), "temp.txt");
    EXPECT_EQ(Export<TGetDefaultNumberProc>("GetDefaultFirma")(), 0);
    EXPECT_EQ(Export<TGetDefaultNumberProc>("GetDefaultShtrih")(), 1);
}

TEST_F(LibBoxINIFileTest, EachSetterWritesItsKeyForItsGetter)
{
    struct
    {
        const char *Getter;
        const char *Setter;
        const char *Section;
        const char *Key;
    } const texts[] = {
        { "GetDefaultFields", "SetDefaultFields", "Fields", "TabFields" },
        { "GetDefaultLabelTemplate", "SetDefaultLabelTemplate", "Files", "LabelTemplate" },
        { "GetDefaultFilePriceLabels", "SetDefaultFilePriceLabels", "Files", "FilePriceLabels" },
        { "GetDefaultTextFileName", "SetDefaultTextFileName", "ForPrint", "DefaultTextFileName" },
    };
    for (const auto &t : texts) {
        // Each text ends in its own key name, so a value stored under another setting's key would
        // show. The Cyrillic word also tests the conversion between the UTF-8 of the exports and
        // the file.
        const QByteArray value = QByteArray("Шаблон ") + t.Key;
        EXPECT_TRUE(Export<TSetDefaultTextProc>(t.Setter)(value.constData())) << t.Setter;
        EXPECT_EQ(QByteArray(Export<TGetDefaultTextProc>(t.Getter)()), value) << t.Getter;
        EXPECT_EQ(TIniFile(CmdProgIniFile()).ReadString(t.Section, t.Key), QString::fromUtf8(value)) << t.Key;
    }

    EXPECT_TRUE(Export<TSetDefaultNumberProc>("SetDefaultFirma")(7));
    // Kept as a yes or no: 7 goes in, 1 comes back. The barcode setting below keeps its number, so
    // 2 comes back as 2.
    EXPECT_EQ(Export<TGetDefaultNumberProc>("GetDefaultFirma")(), 1);
    EXPECT_TRUE(TIniFile(CmdProgIniFile()).ReadBool("ForPrint", "DefaultFirma", false));
    EXPECT_TRUE(Export<TSetDefaultNumberProc>("SetDefaultShtrih")(2));
    EXPECT_EQ(Export<TGetDefaultNumberProc>("GetDefaultShtrih")(), 2);
    // The fallback of 0 differs from the expected 2, so a missing key cannot pass.
    EXPECT_EQ(TIniFile(CmdProgIniFile()).ReadInteger("ForPrint", "DefaultShtrih", 0), 2);
}

TEST_F(LibBoxINIFileTest, SetterAnswersFalseWhenTheFileCannotBeWritten)
{
    // A folder where the ini file should be.
    ASSERT_TRUE(QDir().mkpath(CmdProgIniFile()));
    // A folder cannot be opened for writing as a file, even by root, whom permission bits would
    // not stop.
    EXPECT_FALSE(Export<TSetDefaultTextProc>("SetDefaultFields")("x"));
    EXPECT_FALSE(Export<TSetDefaultNumberProc>("SetDefaultShtrih")(2));
    // Still the default and not the 2 just refused, so a failed write leaves no value behind in
    // memory.
    EXPECT_EQ(Export<TGetDefaultNumberProc>("GetDefaultShtrih")(), 1);
}

// The field-list exports of OrnavikLibKivo.so.
#include "tests/mainlib/MainLibraryFixture.h"

#include "platform/Cp1251Codec.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <cstring>

// Looks the exports up again for each test, because the fixture loads the library in SetUp and
// unloads it in TearDown, after which the old pointers lead nowhere.
class LibProcOrnavik_ComTest : public MainLibraryTest
{
protected:
    void SetUp() override
    {
        MainLibraryTest::SetUp();
        Create = Export<TCreateFieldComProc>("CreateFieldCom");
        Count = Export<TCountFieldComProc>("CountFieldCom");
        Get = Export<TGetFieldComProc>("GetFieldCom");
        Set = Export<TSetFieldComProc>("SetFieldCom");
        Save = Export<TSaveFieldsComProc>("SaveFieldsCom");
        Destroy = Export<TDestroyFieldComProc>("DestroyFieldCom");
        LoadAll = Export<TLoadAllFieldsComProc>("LoadAllFieldsCom");
        SaveAll = Export<TSaveAllFieldsComProc>("SaveAllFieldsCom");
    }

    // Copies the text at once, so that the result does not depend on how long the library keeps
    // its item.
    QString Item(int index) { return QString::fromUtf8(Get(index)); }

    TCreateFieldComProc Create = nullptr;
    TCountFieldComProc Count = nullptr;
    TGetFieldComProc Get = nullptr;
    TSetFieldComProc Set = nullptr;
    TSaveFieldsComProc Save = nullptr;
    TDestroyFieldComProc Destroy = nullptr;
    TLoadAllFieldsComProc LoadAll = nullptr;
    TSaveAllFieldsComProc SaveAll = nullptr;
};

TEST_F(LibProcOrnavik_ComTest, ListRoundTripThroughItsFile)
{
    const QString file = TestHomePath("поля.txt");
    const QByteArray path = QFile::encodeName(file);
    // Mixes both kinds of line end and leaves the last line open, and still has to load as three
    // items.
    WriteFile(file, EncodeCp1251(QString::fromUtf8("NAME,20\r\nТовар,150\nЦена,60")));
    // -1 means that there is no list at all, which differs from a list without items.
    EXPECT_EQ(Count(), -1);
    EXPECT_STREQ(Get(0), "");

    Create(path.constData());
    ASSERT_EQ(Count(), 3);
    const char *first = Get(0);
    EXPECT_EQ(Item(1), QString::fromUtf8("Товар,150"));
    EXPECT_STREQ(first, "NAME,20") << "an item stays valid until the list changes";
    EXPECT_EQ(Item(-1), "");
    EXPECT_EQ(Item(3), "");

    // An item is replaced only if the index exists, the new text is not empty and no item has that
    // text already, the one being replaced included. A refused call leaves the list as it was.
    EXPECT_TRUE(Set(2, "Цена,80"));
    EXPECT_FALSE(Set(0, "Товар,150")) << "already another item";
    EXPECT_FALSE(Set(0, "NAME,20")) << "already the item itself";
    EXPECT_FALSE(Set(1, ""));
    EXPECT_FALSE(Set(3, "Новое"));
    EXPECT_FALSE(Set(-1, "Новое"));
    EXPECT_EQ(Item(0), "NAME,20");

    EXPECT_TRUE(Save(path.constData()));
    // Saving evens out the line ends: every item, the last one too, is closed by CR LF.
    EXPECT_EQ(DecodeCp1251(ReadFile(file)), QString::fromUtf8("NAME,20\r\nТовар,150\r\nЦена,80\r\n"));
    EXPECT_FALSE(Save(QFile::encodeName(TestHomePath("no/such/folder/x.txt")).constData()));

    Destroy();
    // Back to the state before Create, in which saving and setting fail.
    EXPECT_EQ(Count(), -1);
    EXPECT_FALSE(Save(path.constData()));
    EXPECT_FALSE(Set(0, "x"));
}

TEST_F(LibProcOrnavik_ComTest, MissingFileGivesTheQuantityItemAndAnUnreadableOneKeepsTheList)
{
    // With no list yet, a file that cannot be read gives a list with one default item.
    Create(QFile::encodeName(TestHomePath("missing.txt")).constData());
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Item(0), QString::fromUtf8("Количество"));

    const QString file = TestHomePath("list.txt");
    WriteFile(file, "A\r\nB\r\n");
    Create(QFile::encodeName(file).constData());
    EXPECT_EQ(Count(), 2) << "a second create loads the file as the whole new content";
    // The same missing file again, but now a list exists, so A and B stay and the default item
    // does not appear.
    Create(QFile::encodeName(TestHomePath("missing.txt")).constData());
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Item(1), "B");
}

TEST_F(LibProcOrnavik_ComTest, WholeListFilesCrossInUtf8CutAtACharacter)
{
    const QString file = TestHomePath("fieldcom.txt");
    const QByteArray path = QFile::encodeName(file);
    // Goes in as UTF-8 with a bare line feed and comes out in Windows-1251 with CR LF, the last
    // line closed too.
    ASSERT_TRUE(SaveAll(path.constData(), "NAME,20\nЦена,60"));
    EXPECT_EQ(ReadFile(file), EncodeCp1251(QString::fromUtf8("NAME,20\r\nЦена,60\r\n")));

    char buffer[64];
    // The filler shows both a missing closing zero and a write past the size given.
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(LoadAll(path.constData(), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "NAME,20\r\nЦена,60\r\n");

    // The size includes the closing zero. With 12 there is room for 9 bytes of the first line, 2
    // for "Ц" and the zero. With 13 one byte is left over, too little for the two of "е", so the
    // text is the same.
    struct
    {
        int Size;
        const char *Text;
    } const cases[] = {
        { 10, "NAME,20\r\n" }, // 9 bytes and the zero
        { 12, "NAME,20\r\nЦ" }, // "Ц" takes two bytes
        { 13, "NAME,20\r\nЦ" }, // half of "е" is dropped
        { 1, "" },
    };
    for (const auto &c : cases) {
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_TRUE(LoadAll(path.constData(), buffer, c.Size));
        EXPECT_STREQ(buffer, c.Text) << c.Size;
        // The first byte beyond the size must still be the filler.
        EXPECT_EQ(buffer[c.Size], 'x') << c.Size;
    }
    // No room, not even for the zero: nothing is written and nothing is claimed.
    for (int size : { 0, -5 }) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_FALSE(LoadAll(path.constData(), buffer, size)) << size;
        EXPECT_EQ(buffer[0], 'x') << size;
    }
    EXPECT_FALSE(LoadAll(path.constData(), nullptr, sizeof buffer));
    EXPECT_FALSE(LoadAll(QFile::encodeName(TestHomePath("missing.txt")).constData(), buffer, sizeof buffer));
    EXPECT_FALSE(SaveAll(QFile::encodeName(TestHomePath("no/such/folder/x.txt")).constData(), "A"));
}

TEST_F(LibProcOrnavik_ComTest, WholeListCallsLeaveTheListAlone)
{
    const QString file = TestHomePath("a.txt");
    WriteFile(file, "A\r\n");
    Create(QFile::encodeName(file).constData());
    char buffer[16];
    // Saves and loads a two-line text through another file while the list holds one item. Had
    // either call gone through the list, Count() would no longer be 1.
    ASSERT_TRUE(SaveAll(QFile::encodeName(TestHomePath("b.txt")).constData(), "X\r\nY"));
    ASSERT_TRUE(LoadAll(QFile::encodeName(TestHomePath("b.txt")).constData(), buffer, sizeof buffer));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Item(0), "A");
}

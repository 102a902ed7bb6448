// Connection strings: the one item the engine reads, the catalog rule, and the secrets
// a saved string never carries.
#include "plugins/import/AdoConnectionString.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(AdoConnectionString, ReadsAndSetsTheCodePageKeepingTheOtherItems)
{
    // The folder holds a semicolon, which would end the item if it stood bare, so the builder puts
    // the path in quotes.
    const QString dbase = DbaseConnectionString("/home/shop/Мои; базы/");
    EXPECT_EQ(dbase,
              "Provider=MSDASQL.1;Persist Security Info=False;Data Source=dBASE Files;"
              "Initial Catalog=\"/home/shop/Мои; базы/\"");
    EXPECT_EQ(ConnectionCodePage(dbase), std::nullopt);
    // Setting the page appends the item when there is none, replaces it when there is one (1251
    // becomes 866) and takes it out with its semicolon for nullopt, which gives back the starting
    // string exactly.
    const QString chosen = WithConnectionCodePage(dbase, 1251);
    EXPECT_EQ(chosen, dbase + ";CodePage=1251");
    EXPECT_EQ(ConnectionCodePage(chosen), 1251);
    EXPECT_EQ(ConnectionCodePage(WithConnectionCodePage(chosen, 866)), 866);
    EXPECT_EQ(WithConnectionCodePage(chosen, std::nullopt), dbase);
    // The key is matched without regard to letter case, and blanks around key and value are
    // ignored.
    EXPECT_EQ(ConnectionCodePage("Data Source=x; codepage = 65001 ;"), 65001);
    EXPECT_EQ(ConnectionCodePage("CodePage=cyrillic"), std::nullopt);
    EXPECT_EQ(TablesConnectionString("/a/b.mdb"), "Provider=Ornavik.Tables;Data Source=\"/a/b.mdb\"");
}

TEST(AdoConnectionString, AddsACatalogOnlyWhenNoneIsNamed)
{
    const QString named = "Provider=MSDASQL.1;initial catalog=\"/old/\"";
    EXPECT_TRUE(NamesInitialCatalog(named));
    EXPECT_EQ(WithInitialCatalog(named, "/new/"), named);
    // A catalog inside a quoted value is no catalog of the string.
    const QString quoted = "Provider=x;Extended Properties=\"Initial Catalog=/q/\"";
    EXPECT_FALSE(NamesInitialCatalog(quoted));
    EXPECT_EQ(WithInitialCatalog(quoted, "/new/"), quoted + ";Initial Catalog=/new/");
}

TEST(AdoConnectionString, DropsPasswordsFromWhatIsSaved)
{
    // Keys are compared whole: the database password of Jet goes as well, while Pwd2 stays
    // although it begins like PWD.
    EXPECT_EQ(WithoutSecrets("Provider=x;Password=s;User ID=me;Jet OLEDB:Database Password=t;PWD=u;Pwd2=v"),
              "Provider=x;User ID=me;Pwd2=v");
    const QString plain = "Provider=x;Data Source=\"a;Password=b\"";
    EXPECT_EQ(WithoutSecrets(plain), plain);
}

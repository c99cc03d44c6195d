#include "shell/csv_table.h"

#include <gtest/gtest.h>

#include <random>

#include "core/exception.h"
#include "core/utf.h"
#include "tests/shell/table_sources.h"

namespace zoka {
namespace {

using engine::LogSeverity;

class CsvTableTest : public test::TableSources {
protected:
    // A table read from the table bundle under the lower-cased name "t".
    Ref<CsvTable> table(const std::string& text, std::u16string_view key = u"id") {
        tableBundle("t", text);
        return make<CsvTable>(u"T", key);
    }
};

std::string u8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

TEST_F(CsvTableTest, RowsAreFoundByKeyAndColumn) {
    auto t = table("id,name,level\n1,a,10\n2,b,20\n");
    EXPECT_EQ(t->GetString(u"2", u"name"), u"b");
    EXPECT_EQ(t->GetInt(u"1", u"level"), 10);
    EXPECT_EQ(t->GetString(u"1", u"id"), u"1");
    EXPECT_EQ(t->rowCount(), 2u);
}

TEST_F(CsvTableTest, MissingRowColumnOrCellGivesTheDefaults) {
    auto t = table("id,name,level\n1,a\n2,,x\n");
    struct Case {
        std::u16string key, column;
    };
    const Case cases[] = {{u"9", u"name"}, {u"1", u"nope"}, {u"1", u"level"}, {u"2", u"name"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.key + u"/" + c.column));
        EXPECT_EQ(t->GetString(c.key, c.column), u"");
        EXPECT_EQ(t->GetInt(c.key, c.column), 0);
    }
}

TEST_F(CsvTableTest, ANonNumericCellIsAFormatError) {
    auto t = table("id,level\n1,ten\n2, -7 \n");
    EXPECT_EQ(t->GetInt(u"2", u"level"), -7);
    try {
        (void)t->GetInt(u"1", u"level");
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Format));
        EXPECT_EQ(e.message(), u"Input string was not in a correct format.");
    }
}

TEST_F(CsvTableTest, TheFirstLineOfAKeyWins) {
    auto t = table("id,name\n1,a\n1,b\n");
    EXPECT_EQ(t->GetString(u"1", u"name"), u"a");
    EXPECT_EQ(t->rowCount(), 1u);
}

TEST_F(CsvTableTest, LineEndsAndTheLastLine) {
    struct Case {
        const char* text;
        std::size_t rows;
    };
    const Case cases[] = {
        {"id,v\n1,a\n2,b", 2},          // no final line break: the last line counts
        {"id,v\r\n1,a\r\n2,b\r\n", 2},  // CR LF
        {"id,v\r1,a\r2,b\r", 2},        // lone CR
        {"id,v\n1,a\n2,b\n\n", 3},      // a trailing empty line is a row with the empty key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = table(c.text);
        EXPECT_EQ(t->rowCount(), c.rows);
        EXPECT_EQ(t->GetString(u"2", u"v"), u"b");
    }
}

TEST_F(CsvTableTest, AnEmptyLineIsStoredOnceUnderTheEmptyKey) {
    auto t = table("id,v\n\n1,a\n\n");
    ASSERT_NE(t->row(u""), nullptr);
    EXPECT_EQ(*t->row(u""), std::vector<std::u16string>{u""});
    EXPECT_EQ(t->rowCount(), 2u);
}

TEST_F(CsvTableTest, QuotesAreDroppedBeforeSplitting) {
    auto t = table("id,a,b\nx,\"1,2\"\n\"y\",\"q\",r\n");
    EXPECT_EQ(*t->row(u"x"), (std::vector<std::u16string>{u"x", u"1", u"2"}));
    EXPECT_EQ(t->GetString(u"y", u"a"), u"q");
}

TEST_F(CsvTableTest, ShortRowsKeepTheirColumnsOrAreSkippedWithoutAKeyCell) {
    tableBundle("t", "name,id,v\na,1,x\nb\nc,2\n");
    auto t = make<CsvTable>(u"t", u"id");
    EXPECT_EQ(t->rowCount(), 2u);  // the line "b" has no key cell
    EXPECT_EQ(t->GetString(u"2", u"name"), u"c");
    EXPECT_EQ(t->GetString(u"2", u"v"), u"");
}

TEST_F(CsvTableTest, AHeaderWithANameTwiceFailsTheLoad) {
    tableBundle("t", "id,name,name\n1,a,b\n");
    try {
        make<CsvTable>(u"t", u"id");
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Argument));
        EXPECT_EQ(e.message(), u"An item with the same key has already been added. Key: name");
    }
}

TEST_F(CsvTableTest, AMissingKeyNameKeysByTheFirstColumn) {
    auto t = table("code,name\nk1,a\n", u"id");
    EXPECT_EQ(t->GetString(u"k1", u"name"), u"a");
}

TEST_F(CsvTableTest, KeyShapeFollowsTheColumnsTheNamesFound) {
    tableBundle("t", "a,b,c,d,v\n3,7,8,9,x\n");
    EXPECT_EQ(make<CsvTable>(u"t", u"a", u"b")->GetString(u"3_7", u"v"), u"x");
    EXPECT_EQ(make<CsvTable>(u"t", u"a", u"b", u"c")->GetString(u"3_7_8", u"v"), u"x");
    EXPECT_EQ(make<CsvTable>(u"t", u"a", u"b", u"c", u"d")->GetString(u"3_7_8_9", u"v"), u"x");
    // Two names of the same column make single-part keys.
    EXPECT_EQ(make<CsvTable>(u"t", u"b", u"b")->GetString(u"7", u"v"), u"x");
    // A second name no column has means column 0: a, then a again.
    EXPECT_EQ(make<CsvTable>(u"t", u"b", u"zz")->GetString(u"7_3", u"v"), u"x");
}

TEST_F(CsvTableTest, KeyPairsAndIntegerKeys) {
    tableBundle("t", "a,b,v\n3,7,x\n4,1,y\n");
    auto pairs = make<CsvTable>(u"t", u"a", u"b");
    EXPECT_EQ(pairs->GetKeyPairs(),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 7}, {4, 1}}));
    auto single = make<CsvTable>(u"t", u"a");
    EXPECT_EQ(single->GetKeysAsInt(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_TRUE(single->GetKeyPairs().empty());  // keys of one part are skipped
}

TEST_F(CsvTableTest, KeyPairsAndIntegerKeysRefuseBadKeys) {
    tableBundle("t", "a,b,v\n3,7,x\n3,8,y\nq,1,z\n");
    auto pairs = make<CsvTable>(u"t", u"a", u"b");
    try {
        (void)pairs->GetKeyPairs();
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Argument)) << e.what();
        EXPECT_EQ(e.message(), u"An item with the same key has already been added. Key: 3");
    }
    auto single = make<CsvTable>(u"t", u"a");
    try {
        (void)single->GetKeysAsInt();
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Format)) << e.what();
    }
}

TEST_F(CsvTableTest, SetStringWritesCellOneOrAddsARow) {
    auto t = table("id,name,level\n1,a,10\n5\n");
    t->SetString(u"1", u"z");
    EXPECT_EQ(t->GetString(u"1", u"name"), u"z");
    t->SetString(u"7", u"new");
    EXPECT_EQ(t->GetString(u"7", u"name"), u"new");
    EXPECT_EQ(t->GetString(u"7", u"level"), u"");
    t->SetInt(u"5", -3);  // a one-cell row grows its second cell
    EXPECT_EQ(t->GetInt(u"5", u"name"), -3);
}

TEST_F(CsvTableTest, TheBundleComesFirstThenTheBuiltInResources) {
    writeResource("CSV/Items.csv", "id,v\n1,resource\n");
    EXPECT_EQ(make<CsvTable>(u"Items", u"id")->GetString(u"1", u"v"), u"resource");
    EXPECT_EQ(logTexts(LogSeverity::Information),
              std::vector<std::string>{"loadItemsfrom bundle faild,and try load from Resources"});

    tableBundle("items", "id,v\n1,bundle\n");
    EXPECT_EQ(make<CsvTable>(u"Items", u"id")->GetString(u"1", u"v"), u"bundle");
    EXPECT_EQ(CsvTable::LoadString(u"Items"), u"id,v\n1,bundle\n");
}

TEST_F(CsvTableTest, NoTextAnywhereOrAnEmptyTextGivesAnEmptyTable) {
    EXPECT_EQ(make<CsvTable>(u"Nothing", u"id")->rowCount(), 0u);
    EXPECT_EQ(CsvTable::LoadString(u"Nothing"), u"");
    EXPECT_TRUE(logTexts(LogSeverity::Warning).empty());

    tableBundle("empty", "");
    EXPECT_EQ(make<CsvTable>(u"empty", u"id")->rowCount(), 0u);
    const auto warnings = logTexts(LogSeverity::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("loademptyfaild for first line empty at ")) << warnings[0];
}

TEST_F(CsvTableTest, AByteOrderMarkDoesNotReachTheFirstColumnName) {
    auto t = table("\xEF\xBB\xBFid,v\n1,a\n");
    EXPECT_EQ(t->columnIndex(u"id"), 0);
}

TEST_F(CsvTableTest, RandomAndTruncatedTextsNeverCrash) {
    const std::string good = "id,a,b\n1,x,\"y,z\"\n2,3,4\r\n\n5";
    std::mt19937 rng(7);
    const std::string alphabet = "id,ab\"\r\n1_5 \xC3\xA9\xFF";
    for (int round = 0; round < 300; ++round) {
        std::string text = good.substr(0, static_cast<std::size_t>(round) % (good.size() + 1));
        for (int i = rng() % 40; i > 0; --i) text.push_back(alphabet[rng() % alphabet.size()]);
        tableBundle("t", text);
        try {
            auto t = make<CsvTable>(u"t", u"id", u"a");
            for (const char16_t* k : {u"1", u"1_x", u""}) (void)t->GetString(k, u"b");
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Argument)) << e.what();  // a header name twice
        }
    }
}

}  // namespace
}  // namespace zoka

// The text-table pipeline: DES-CBC, the table compiler, and reading tables back in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crypto/DesCbc.h"
#include "tablec/Nfc.h"
#include "tablec/TableCompiler.h"
#include "text/MessageTable.h"
#include "text/TextParse.h"

namespace {

using engine::DesCbc;
using Bytes = std::vector<std::uint8_t>;

// KeyFromText accepts eight ASCII characters, so the key is exactly one DES block. Encipher takes
// it as its default, and the parsers below are constructed with it, so what one side writes the
// other can read.
constexpr const char* kKey = "TiLeRiS3";

// Takes two digits per byte, so "3FA4" gives 0x3F, 0xA4. The test i + 1 < size drops an odd digit
// at the end. std::stoi throws on a pair it can't read, so pass hex digits only.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The hex must not hold more bytes than a block, because std::copy doesn't check the space at its
// destination. Shorter input is filled up with zero bytes at the end, since the block starts
// zeroed.
DesCbc::Block Block(std::string_view hex) {
    const Bytes bytes = FromHex(hex);
    DesCbc::Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// A table file as the build writes it: the text enciphered with the key as key and IV.
Bytes Encipher(std::string_view text, std::string_view keyText = kKey) {
    // Both results are dereferenced without a check, so keyText must be one that KeyFromText
    // accepts and that isn't a weak DES key.
    const auto key = DesCbc::KeyFromText(keyText);
    return *DesCbc::Encipher(FromText(text), *key, *key);
}

// EXPECT_TRUE is used because the ASSERT macros need a function that returns void. After a missing
// fixture the test is marked as failed but goes on with an empty string.
std::string Fixture(const std::string& name) {
    const auto path =
        std::filesystem::path(TILERISE_SOURCE_DIR) / "tests" / "fixtures" / "text" / name;
    // Binary mode keeps carriage returns and UTF-8 bytes as they are in the file on every
    // platform.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A std::queue can't be iterated, so the row is emptied from the front. It is taken by value,
// which leaves the parser's own row intact.
std::vector<std::string> Cells(std::queue<std::string> row) {
    std::vector<std::string> cells;
    for (; !row.empty(); row.pop()) cells.push_back(row.front());
    return cells;
}

std::vector<std::vector<std::string>> Rows(const TextParse& parse) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : parse.mStringArrayList) rows.push_back(Cells(row));
    return rows;
}

std::string Message(const MessageTable& table, std::string_view id) {
    const MessageData* data = table.Get(id);
    return data ? data->mMessage : "<none>";
}

// Counts line feeds, so text after the last one isn't counted: "a\nb" gives 1.
int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// ---- DES-CBC -------------------------------------------------------------------------------

TEST(DesCbc, MatchesThePublishedTestVectors) {
    const DesCbc::Block key = Block("0123456789ABCDEF");

    // One block from a zero IV is plain ECB.
    const auto ecb = DesCbc::Encipher(FromText("Now is t"), key, DesCbc::Block{});
    ASSERT_TRUE(ecb);
    // "Now is t" fills one block exactly, so a block of padding follows it. The expected value
    // covers the first eight bytes only.
    EXPECT_EQ(Bytes(ecb->begin(), ecb->begin() + 8), FromHex("3FA40E8A984D4815"));

    const auto cbc =
        DesCbc::Encipher(FromText("Now is the time for all "), key, Block("1234567890ABCDEF"));
    ASSERT_TRUE(cbc);
    // The text has 24 characters, so the size is (24 / 8 + 1) * 8 = 32. Without the extra block,
    // Decipher couldn't tell text bytes from padding bytes.
    ASSERT_EQ(cbc->size(), 32u) << "a whole block of padding follows full blocks";
    // The expected bytes cover the three text blocks, so the padding block is cut off before
    // comparing.
    EXPECT_EQ(Bytes(cbc->begin(), cbc->begin() + 24),
              FromHex("E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6"));

    // The IV has to be the one used to encipher, or the first block would come out changed. The
    // result has its padding removed and is 24 bytes again.
    const auto back = DesCbc::Decipher(*cbc, key, Block("1234567890ABCDEF"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, FromText("Now is the time for all "));
}

TEST(DesCbc, RoundTripsEveryPaddingLength) {
    const auto key = *DesCbc::KeyFromText(kKey);
    // Nineteen characters let n run from 0 to 19, which meets each remainder modulo 8 at least
    // twice, with the empty text and the exact multiples 8 and 16 among them.
    const std::string text = "0123456789abcdefXYZ";
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const Bytes plain = FromText(text.substr(0, n));
        const auto cipher = DesCbc::Encipher(plain, key, key);
        ASSERT_TRUE(cipher);
        // Padding adds 1 to 8 bytes. Lengths 0 and 7 give 8 bytes, 8 gives 16 and 19 gives 24.
        EXPECT_EQ(cipher->size(), (n / 8 + 1) * 8) << n;
        const auto back = DesCbc::Decipher(*cipher, key, key);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, plain) << n;
    }
}

TEST(DesCbc, RejectsDamagedInput) {
    const auto key = *DesCbc::KeyFromText(kKey);
    // The text is 32 characters long, so the cipher has 40 bytes. The cases below cut it to 7, 37
    // and 24 bytes.
    const Bytes good = Encipher("Now is the time for all good men");  // 32 bytes + a padding block
    struct Case {
        const char* what;
        Bytes cipher;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than a block", Bytes(good.begin(), good.begin() + 7)},
        {"not a multiple of the block size", Bytes(good.begin(), good.end() - 3)},
        // The last block left then deciphers to "for all ", whose last byte is no padding.
        {"truncated at a block boundary", Bytes(good.begin(), good.end() - 16)},
        {"wrong key", Encipher("Now is the time for all good men", "OtherKey")},
    };
    // CBC carries no checksum, so a wrong key shows up in the padding alone. The text and both
    // keys are fixed, which makes the outcome the same on each run.
    for (const Case& c : cases) {
        EXPECT_FALSE(DesCbc::Decipher(c.cipher, key, key)) << c.what;
    }
}

TEST(DesCbc, RefusesWeakKeys) {
    // Weak and semi-weak keys, with parity bits set and cleared (nettle ignores parity).
    for (const char* hex :
         {"0101010101010101", "0000000000000000", "FEFEFEFEFEFEFEFE", "1F1F1F1F0E0E0E0E",
          "E0E0E0E0F1F1F1F1", "01FE01FE01FE01FE", "1FE01FE00EF10EF1"}) {
        // Built straight from hex and not through KeyFromText, so the refusal has to come from
        // Encipher and Decipher themselves.
        const DesCbc::Block key = Block(hex);
        EXPECT_FALSE(DesCbc::Encipher(FromText("text"), key, key)) << hex;
        // Sixteen bytes are two whole blocks, so the length of the input gives no reason to refuse
        // it.
        EXPECT_FALSE(DesCbc::Decipher(Bytes(16, 0x42), key, key)) << hex;
    }
}

TEST(DesCbc, TakesOnlyEightAsciiCharactersAsKey) {
    EXPECT_TRUE(DesCbc::KeyFromText("TiLeRiS3"));
    // The last entry is eight bytes long, six letters and a two-byte é, so it has to fail for not
    // being ASCII and not for its length. The others have 0, 7 and 9 characters.
    for (const char* bad : {"", "TiLeRiS", "TiLeRiS33", "TiLeRi\xC3\xA9"}) {
        EXPECT_FALSE(DesCbc::KeyFromText(bad)) << bad;
    }
}

// ---- Reading tables ------------------------------------------------------------------------

TEST(TextParse, SplitsRowsAndCells) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<std::string>> rows;
    };
    // CR, LF and CR LF each end one row. A line end at the end of the text starts no further row,
    // but a blank line in between gives a row with one empty cell. Tabs separate cells, so
    // "\t\tx\t" has three tabs and four cells. A bar becomes a line feed at reading time, while
    // "[n]" is left alone.
    const std::vector<Case> cases = {
        {"line feeds", "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
        {"carriage returns", "a\tb\rc\td", {{"a", "b"}, {"c", "d"}}},
        {"both", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"mixed, with a blank line", "a\r\n\nb\rc", {{"a"}, {""}, {"b"}, {"c"}}},
        {"byte-order mark", "\xEF\xBB\xBFid\tmsg", {{"id", "msg"}}},
        {"empty cells", "\t\tx\t", {{"", "", "x", ""}}},
        {"bar in every cell", "a|b\tc|d|\tno bar", {{"a\nb", "c\nd\n", "no bar"}}},
        {"[n] stays for the lookup", "id\tone[n]two", {{"id", "one[n]two"}}},
    };
    for (const Case& c : cases) {
        // A new parser for each case keeps the rows of one case out of the next.
        TextParse parse(kKey);
        ASSERT_TRUE(parse.LoadFile(Encipher(c.text), "Table/Test")) << c.what;
        EXPECT_EQ(Rows(parse), c.rows) << c.what;
    }
}

TEST(MessageTable, BuildsMessagesFromRows) {
    // Eight rows with mixed line ends. "Title" and "Two" come twice and "lonely" has no second
    // cell, so five messages remain: Title, Two, Marks, Empty and the one with an empty id.
    const std::string text =
        "\xEF\xBB\xBF"
        "Title\tTile Rise\r\n"
        "Two\tfirst|line\tignored\r"
        "Marks\tup[n]down\n"
        "Two\tsecond wins?\n"
        "lonely\n"
        "Empty\t\n"
        "\tno id\n"
        "Title\tlater";
    MessageTable table(kKey);
    ASSERT_TRUE(table.LoadFile(Encipher(text), "Table/Message_Eng"));

    // miCount counts the messages kept, not the rows read, so it agrees with the size of the
    // dictionary.
    EXPECT_EQ(table.miCount, 5);
    EXPECT_EQ(table.GetDic().size(), 5u);
    EXPECT_EQ(Message(table, "Title"), "Tile Rise");
    // The first row for an id wins, and cells after the second are ignored. The bar has already
    // become a line feed.
    EXPECT_EQ(Message(table, "Two"), "first\nline");
    // The stored message still holds its "[n]" mark. A caller that shows the text has to run
    // ReplaceLineBreakMarks on it, as the next check does.
    EXPECT_EQ(Message(table, "Marks"), "up[n]down");
    EXPECT_EQ(ReplaceLineBreakMarks(Message(table, "Marks")), "up\ndown");
    EXPECT_EQ(Message(table, "Empty"), "");
    // An empty id is a key like the others; the row isn't skipped.
    EXPECT_EQ(Message(table, ""), "no id");
    EXPECT_EQ(table.Get("lonely"), nullptr) << "a row of one cell holds no message";
    EXPECT_EQ(table.Get("Missing"), nullptr);
    EXPECT_EQ(table.Get("Two")->mId, "Two");
    EXPECT_TRUE(table.mStringArrayList.empty()) << "rows are released once the table is built";
}

TEST(MessageTable, ReplacesEveryLineBreakMark) {
    EXPECT_EQ(ReplaceLineBreakMarks("[n]a[n][n]b[n]"), "\na\n\nb\n");
    // The mark found here starts at the third character, so the "[n" before it and the "]" after
    // it stay. The line feed put in doesn't join with them to form a new mark.
    EXPECT_EQ(ReplaceLineBreakMarks("[n[n]]"), "[n\n]");
    // The match is exact: a capital N or a space inside the brackets leaves the text unchanged.
    EXPECT_EQ(ReplaceLineBreakMarks("[N] [ n]"), "[N] [ n]");
}

TEST(MessageTable, UnreadableTableIsEmptyWithOneErrorLine) {
    const std::string text = "Title\tTile Rise\nOK\tOK\n";
    // The text is 22 bytes, so the cipher has 24. With 8 cut off, the last block deciphers to "le
    // Rise\n", whose final byte 10 is larger than a block and so can't be a padding length. With 3
    // cut off, 21 bytes are no whole number of blocks.
    const Bytes good = Encipher(text);
    struct Case {
        const char* what;
        std::string key;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"wrong key", "OtherKey", good},
        {"truncated", kKey, Bytes(good.begin(), good.end() - 8)},
        {"length not a multiple of 8", kKey, Bytes(good.begin(), good.end() - 3)},
        {"empty resource", kKey, {}},
        {"key of the wrong length", "TiLeRiS", good},
        {"deciphers to something that is not text", kKey, Encipher("Title\t\xFF\xFE\n")},
    };
    for (const Case& c : cases) {
        MessageTable table(kKey);
        // A good load comes first, so the table has content that the failing load must clear. A
        // failed reload doesn't keep the old messages.
        ASSERT_TRUE(table.LoadFile(good, "Table/Message_Eng"));
        // The key is changed after construction and still takes effect, so LoadFile has to work
        // from the current value of mDESKey.
        table.mDESKey = c.key;

        // Capturing starts after the good load, so the text checked below comes from the failing
        // one alone.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(table.LoadFile(c.bytes, "Table/Message_Eng")) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(table.miCount, 0) << c.what;
        EXPECT_TRUE(table.GetDic().empty()) << c.what;
        EXPECT_EQ(table.Get("Title"), nullptr) << c.what;
        // One line per failure, whatever stage it fails at: key, length, padding or text encoding.
        // It must also name the table, since the caller passes that name for this purpose.
        EXPECT_EQ(CountLines(err), 1) << c.what << ": " << err;
        EXPECT_NE(err.find("Table/Message_Eng"), std::string::npos) << c.what << ": " << err;
    }
}

TEST(MessageTable, ReadsTablesWithoutPrintingAnything) {
    MessageTable table(kKey);
    testing::internal::CaptureStderr();
    // The row with one cell is dropped without a message on stderr, so it counts as normal input
    // and not as an error.
    ASSERT_TRUE(table.LoadFile(Encipher("one cell\nid\tmsg\n"), "Table/Message_Eng"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(table.miCount, 1);
}

// ---- NFC -----------------------------------------------------------------------------------

TEST(Nfc, ComposesToPrecomposedLetters) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // Marks are first sorted by combining class, then joined. The dot below (220) goes before the
    // circumflex (230), so both typing orders of "Việt" give U+1EC7. The Hangul case is
    // arithmetic: 0xAC00 + (18 * 21 + 0) * 28 + 4 = 0xD55C. The leading mark is a literal of its
    // own because "\x81e" would be read as one longer hex escape.
    const std::vector<Case> cases = {
        {"Vietnamese, marks in typing order", "Vie\xCC\x82\xCC\xA3t", "Vi\xE1\xBB\x87t"},
        {"Vietnamese, marks in canonical order", "Vie\xCC\xA3\xCC\x82t", "Vi\xE1\xBB\x87t"},
        {"horn and hook above", "o\xCC\x9B\xCC\x89", "\xE1\xBB\x9F"},
        {"already composed", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t",
         "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"},
        {"Hangul jamo to a syllable", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "\xED\x95\x9C"},
        {"mark with nothing to join", "a\xCC\x81\xCC\xB8", "\xC3\xA1\xCC\xB8"},
        {"blocked by a mark of the same class", "a\xCD\x86\xCC\x81", "a\xCD\x86\xCC\x81"},
        {"excluded from composition", "\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        {"leading mark stays",
         "\xCC\x81"
         "e",
         "\xCC\x81"
         "e"},
        {"singleton decomposition (ohm)", "\xE2\x84\xA6", "\xCE\xA9"},
        {"plain ASCII and tabs", "id\tText | [n] {0}", "id\tText | [n] {0}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tablec::NormalizeNfc(c.in), c.out) << c.what;
    }
}

TEST(Nfc, RejectsMalformedUtf8) {
    // In order: a lone continuation byte, a cut two-byte sequence, two overlong forms of "/", a
    // surrogate (U+D800), a value above U+10FFFF, a cut three-byte sequence and a five-byte form.
    // A decoder that only counts continuation bytes would let the overlong, surrogate and too
    // large ones pass.
    for (const char* bad : {"\x80", "a\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                            "\xF4\x90\x80\x80", "\xE2\x82", "\xF8\x88\x80\x80\x80"}) {
        EXPECT_FALSE(tablec::NormalizeNfc(bad)) << testing::PrintToString(bad);
    }
}

// ---- The table compiler --------------------------------------------------------------------

class TableCompilerTest : public testing::Test {
protected:
    // googletest builds a new fixture object for each test, so ids and errors don't carry over.
    // The ids have to be loaded before Compile, which reports those left without a message.
    void SetUp() override { compiler.LoadIds(Fixture("ids.txt")); }

    // Message of id in the compiled rows, or "<none>".
    static std::string Find(const std::vector<tablec::MessageRow>& rows, const std::string& id) {
        for (const auto& row : rows) {
            if (row.id == id) return row.message;
        }
        return "<none>";
    }

    tablec::TableCompiler compiler;
};

TEST_F(TableCompilerTest, ExpandsTheIdList) {
    const auto& ids = compiler.Ids();
    // The 112 is 7 stages times 16 buildings, the powers of two from 2 to 65536. The sum is 352.
    EXPECT_EQ(ids.size(), 2u + 7u + 112u + 112u + 7u + 112u);
    EXPECT_EQ(ids[2], "Mode1");
    EXPECT_EQ(ids[9], "1_2");
    // Within a stage the value runs fastest: index 9 is 1_2, and fifteen further on is the
    // sixteenth building, 1_65536.
    EXPECT_EQ(ids[9 + 15], "1_65536");
    // The last pattern fills the final 112 places, so the 113th from the end is the last of the
    // seven ids before it.
    EXPECT_EQ(ids[ids.size() - 113], "N_7_256_1");
    EXPECT_EQ(ids.back(), "N_7_65536_2");
    EXPECT_TRUE(compiler.Errors().empty());
}

TEST_F(TableCompilerTest, ExpandsTemplates) {
    const auto rows = compiler.Compile("En", Fixture("En.tsv"));
    ASSERT_TRUE(rows) << testing::PrintToString(compiler.Errors());

    struct Case {
        const char* id;
        const char* message;
    };
    // Templates take names from other messages. For Desc_1_4 the building below 4 is 2, and 1_2
    // has a row of its own, so the text says "the Hut" and not "Tower 2 of Seoul". For N_5_256_1
    // the next building is 512. Bars and "[n]" marks pass through the compiler unchanged.
    const std::vector<Case> cases = {
        {"LanguageOption", "{0} languages|pick one"},
        {"1_2", "Hut"},  // a concrete row beats the template
        {"1_4", "Tower 4 of Seoul"},
        {"7_65536", "Tower 65536 of Lima"},
        {"Desc_1_4", "The Tower 4 of Seoul[n]comes after the Hut."},
        {"Desc_2_2", "The Tower 2 of Busan is where it starts."},  // the more specific template
        {"Desc_3_1024", "The Tower 1024 of Tokyo[n]comes after the Tower 512 of Tokyo."},
        {"N_5_256_1", "Rome opens the Tower 256 of Rome; the Tower 512 of Rome is next."},
        {"N_3_4_2", "The Tower 2 of Tokyo grows into the Tower 4 of Tokyo"},
        {"N_2_4_2",
         "In Busan the Tower 2 of Busan becomes the Tower 4 of Busan"},  // stage written out
        {"N_1_2_2", "The first Hut"},
        {"N_2_2_2", "Busan starts small"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(*rows, c.id), c.message) << c.id;
    }
    EXPECT_EQ(rows->size(), compiler.Ids().size()) << "one row per id, none twice";
    EXPECT_EQ((*rows)[0].id, "Language") << "concrete rows first, in file order";
    EXPECT_EQ((*rows)[9].id, "1_2");
}

TEST_F(TableCompilerTest, NormalisesTextToNfc) {
    const std::string source = Fixture("vi_decomposed.tsv");
    // If an editor saved the fixture in composed form, the checks below would pass without the
    // compiler doing any work. This stops the test in that case.
    ASSERT_NE(source.find("e\xCC\xA3\xCC\x82"), std::string::npos)
        << "the fixture must hold separate marks";

    const auto rows = compiler.Compile("Vi", source);
    ASSERT_TRUE(rows) << testing::PrintToString(compiler.Errors());
    EXPECT_EQ(Find(*rows, "Language"), "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t");
    EXPECT_EQ(Find(*rows, "N_1_256_1"),
              "H\xC3\xA0 N\xE1\xBB\x99i m\xE1\xBB\x9F Th\xC3\xA1p 256 \xE1\xBB\x9F H\xC3\xA0 "
              "N\xE1\xBB\x99i");
    // Normalising NFC text again changes nothing, so an equal result shows that the row was
    // already normalised, including rows put together from a template and inserted names.
    for (const auto& row : *rows) {
        EXPECT_EQ(tablec::NormalizeNfc(row.message), row.message) << row.id;
    }
}

TEST_F(TableCompilerTest, NamesTheLanguageAndIdOfEveryMissingMessage) {
    EXPECT_FALSE(compiler.Compile("Kr", Fixture("missing_ids.tsv")));
    const auto& errors = compiler.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "tablec: Kr.tsv: missing id \"LanguageOption\"");
    EXPECT_EQ(errors[1], "tablec: Kr.tsv: missing id \"Mode3\"");
    // A template does match 3_2, but {city} for stage 3 is the message Mode3, which is missing
    // itself. The reason is added so that the reader finds the real cause.
    EXPECT_EQ(
        errors[2],
        "tablec: Kr.tsv: missing id \"3_2\" (template at line 11: {city}: no message \"Mode3\")");
    // 2 + 16 buildings + 16 descriptions + 1 + 16 news of the third city.
    ASSERT_EQ(errors.size(), tablec::TableCompiler::kMaxMissingReported + 1u);
    // 51 ids are missing and 31 go into this summary, so 20 are listed one by one before it.
    EXPECT_EQ(errors.back(), "tablec: Kr.tsv: 31 more missing ids");
}

TEST(TableCompiler, ReportsMalformedRowsWithTheirLine) {
    // No ids are loaded, so nothing can be reported as missing and the list holds the malformed
    // rows alone. One bad row doesn't stop the compiler from checking those after it.
    tablec::TableCompiler compiler;
    EXPECT_FALSE(compiler.Compile("En", Fixture("malformed.tsv")));
    const std::vector<std::string> expected = {
        "tablec: En.tsv:3: malformed row (no tab between id and text)",
        "tablec: En.tsv:5: malformed row (empty id)",
        "tablec: En.tsv:6: malformed row (duplicate id \"Language\", first at line 2)",
        "tablec: En.tsv:7: malformed row (space in id \"Mode 1\")",
        "tablec: En.tsv:8: malformed row (unknown placeholder {colour} in the id)",
        "tablec: En.tsv:9: malformed row (unknown placeholder {planet})",
        "tablec: En.tsv:10: malformed row (more than one tab)",
        "tablec: En.tsv:11: malformed row ({city} needs {stage} in the id, or a stage number right "
        "before {value})",
        "tablec: En.tsv:12: malformed row ({building} needs {stage} in the id, or a stage number "
        "right before "
        "{value})",
    };
    EXPECT_EQ(compiler.Errors(), expected);
}

TEST(TableCompiler, ChecksTemplatesThatCannotBeFilled) {
    struct Case {
        const char* what;
        const char* ids;
        const char* source;
        std::vector<std::string> errors;
    };
    // Buildings run from 2 to 65536, so {prev} of 2 and {next} of 65536 don't exist. {city} of
    // stage 1 is Mode1, which makes the Mode template ask for its own result. A_{stage}_256 and
    // A_1_{value} have one placeholder each, so neither wins for A_1_256. In "\xC3\x28" the first
    // byte needs a continuation byte, and 0x28 is none.
    const std::vector<Case> cases = {
        {"no building below the smallest",
         "X_1_2\n",
         "X_{stage}_{value}\tafter {prev}\n",
         {"tablec: De.tsv: missing id \"X_1_2\" (template at line 1: no building below 2 for "
          "{prev})"}},
        {"no building above the largest",
         "X_1_65536\n",
         "X_{stage}_{value}\tbefore {next}\n",
         {"tablec: De.tsv: missing id \"X_1_65536\" (template at line 1: no building above 65536 "
          "for {next})"}},
        {"a city that names itself",
         "Mode1\n",
         "Mode{stage}\t{city}\n",
         {"tablec: De.tsv: missing id \"Mode1\" (template at line 1: refers to itself)"}},
        {"two templates equally specific",
         "",
         "A_{stage}_256\tx\nA_1_{value}\ty\n",
         {"tablec: De.tsv:2: malformed row (id \"A_1_256\" also comes from the template at line "
          "1)"}},
        {"a value that is no building",
         "",
         "N_{stage}_3\t{building}\n",
         {"tablec: De.tsv:1: malformed row ({building} needs {value} in the id, or a building "
          "value right after "
          "{stage})"}},
        {"a stage that is no stage",
         "",
         "N_8_{value}_1\t{building}\n",
         {"tablec: De.tsv:1: malformed row ({building} needs {stage} in the id, or a stage number "
          "right before "
          "{value})"}},
        {"not UTF-8", "", "Bad\t\xC3\x28\n", {"tablec: De.tsv:1: malformed row (not UTF-8)"}},
        {"a malformed id in the list",
         "Good\nBad id\nX_{city}\n",
         "Good\tyes\n",
         {"tablec: ids.txt:2: malformed id (space in id \"Bad id\")",
          "tablec: ids.txt:3: malformed id (unknown placeholder {city} in the id)"}},
    };
    for (const Case& c : cases) {
        tablec::TableCompiler compiler;
        compiler.LoadIds(c.ids);
        // The return value is ignored because the cases compare the messages. Errors from LoadIds
        // must still be in the list after Compile, as the last case shows.
        compiler.Compile("De", c.source);
        EXPECT_EQ(compiler.Errors(), c.errors) << c.what;
    }
}

TEST(TableCompiler, UnusedUnfillableExpansionsAreLeftOut) {
    tablec::TableCompiler compiler;
    // X_1_2 isn't in this list. The template yields it too, but it has no building below 2, and
    // since nobody asked for it that is no error.
    compiler.LoadIds("1_4\nX_1_4\n");
    const auto rows =
        compiler.Compile("En", "1_{value}\tB{value}\nX_{stage}_{value}\tafter {prev}\n");
    ASSERT_TRUE(rows) << testing::PrintToString(compiler.Errors());
    // The tab ends the id, so longer ids such as X_1_256 can't match by accident.
    EXPECT_EQ(tablec::TableCompiler::TableText(*rows).find("X_1_2\t"), std::string::npos);
    // The building below 4 is 1_2, which comes from the other template as "B2" although the id
    // list doesn't name it either.
    EXPECT_NE(tablec::TableCompiler::TableText(*rows).find("X_1_4\tafter B2\n"), std::string::npos);
}

TEST(TableCompiler, ListsTheCharactersPlayersSee) {
    const std::vector<tablec::MessageRow> rows = {
        {"ID_ONLY", "ba"},
        {"Breaks", "a|b[n]c"},
        {"Bracket", "[x]\xC3\xA9 \xE0\xB8\x81"},
    };
    // Sorted by code point, with no character twice and none from the ids. The bar and "[n]" are
    // line breaks and leave nothing behind, so there is no "n", while the brackets of "[x]" are
    // shown to players and stay.
    EXPECT_EQ(tablec::TableCompiler::Charset(rows), " []abcx\xC3\xA9\xE0\xB8\x81");
}

// The build's output read back the way the game reads it.
TEST_F(TableCompilerTest, CompiledTableReadsBackInTheGame) {
    const auto rows = compiler.Compile("En", Fixture("En.tsv"));
    ASSERT_TRUE(rows);
    const std::string text = tablec::TableCompiler::TableText(*rows);
    EXPECT_EQ(CountLines(text), static_cast<int>(rows->size()))
        << "one line per row, no blank lines";

    MessageTable table(kKey);
    ASSERT_TRUE(table.LoadFile(Encipher(text), "Table/Message_Eng"));
    // The reader skips rows without a second cell and repeated ids, so an equal count means that
    // no compiled row was lost on the way.
    EXPECT_EQ(table.miCount, static_cast<int>(compiler.Ids().size()));
    for (const std::string& id : compiler.Ids()) {
        EXPECT_NE(table.Get(id), nullptr) << id;
    }
    EXPECT_EQ(Message(table, "LanguageOption"), "{0} languages\npick one");
    EXPECT_EQ(ReplaceLineBreakMarks(Message(table, "Desc_1_4")),
              "The Tower 4 of Seoul\ncomes after the Hut.");
}

}  // namespace

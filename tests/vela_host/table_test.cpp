// Tables written by other programs read as the host's expressions see them, and a file
// that is not a sound table gives a message naming it and the reason.
#include "table_fixture.h"

#include "workarea/table.h"
#include "workarea/table_area.h"

#include <fstream>

namespace {

using tryit::Table;
using vhost::Value;

// Writes a table with python3-dbf in one of its formats: a memo field, a deleted second
// record, code page 850; Visual FoxPro tables get two of its own field types too.
const char* const kPythonWriter = R"(
import datetime, sys, dbf
path, kind = sys.argv[1], sys.argv[2]
fields = 'LAST C(12); AMOUNT N(8,2); SINCE D; ACTIVE L; NOTES M'
if kind == 'vfp':
    fields += '; COUNT I; STAMP T'
table = dbf.Table(path, fields, dbf_type=kind, codepage='cp850')
table.open(dbf.READ_WRITE)
rows = [('Smith', 12.5, datetime.date(2001, 2, 3), True, 'first note'),
        ('\u00d1\u00fa\u00f1ez', -3, None, False, ''),
        ('Adams', 1234.56, datetime.date(1999, 12, 31), True, 'x' * 300)]
for row in rows:
    if kind == 'vfp':
        row = row + (7, datetime.datetime(2001, 2, 3, 4, 5, 6))
    table.append(row)
dbf.delete(table[1])
table.close()
)";

// The literal is split before "ez" because a hex escape takes every hex digit that follows:
// written in one piece, \xA4e would swallow the e.
const std::string kNunez = "\xA5\xA3\xA4" "ez";  // Ñúñez in code page 850

struct PythonFormat {
    const char* name;
    const char* kind;    // python3-dbf's table type
    uint8_t version;     // the header's first byte it writes
    // Width of the NOTES field in the file, 10 or 4 here. It must be at least 4: the test of shown
    // values pads "memo" by this width minus 4 in size_t, which would wrap below that.
    int memoWidth;
};

// Runs the writer above into the test's folder and opens what it wrote.
std::unique_ptr<Table> WrittenByPython(const std::string& script, const std::string& file, const char* kind) {
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before python3 reads it.
    std::ofstream(script) << kPythonWriter;
    // The function returns a value, so it can't use ASSERT. After a failed run it still goes on to
    // Open, and callers check the result for null. The paths reach the shell unquoted, so they
    // must hold no blanks.
    EXPECT_EQ(TableFiles::Run("/usr/bin/python3 " + script + " " + file + " " + kind), 0);
    std::string error;
    std::unique_ptr<Table> table = Table::Open(file, error);
    EXPECT_EQ(error, "");
    return table;
}

// TableFiles is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PythonTable : public TableFiles, public ::testing::WithParamInterface<PythonFormat> {
protected:
    // Writes the table anew for the test, named after its kind, which is where the alias checked
    // below comes from (db3.dbf gives DB3). The result may be null, so tests assert on it before
    // use.
    std::unique_ptr<Table> Written() {
        std::string file = path(std::string(GetParam().kind) + ".dbf");
        std::unique_ptr<Table> table = WrittenByPython(path("write.py"), file, GetParam().kind);
        // The cast matters where char is signed: 0xF5 would otherwise compare as a negative
        // number. If no file was written, at() throws and the test fails instead of reading past
        // the end.
        EXPECT_EQ(static_cast<uint8_t>(Bytes(file).at(0)), GetParam().version);
        return table;
    }
};

TEST_P(PythonTable, FieldsAndCodePage) {
    std::unique_ptr<Table> table = Written();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(table->codePage().number(), 850);
    EXPECT_EQ(table->alias(), std::string(GetParam().kind) == "vfp" ? "VFP" : std::string(GetParam().kind) == "fp" ? "FP" : "DB3");
    struct Expected { const char* name; char type; int width, decimals; };
    std::vector<Expected> expected = {{"LAST", 'C', 12, 0}, {"AMOUNT", 'N', 8, 2}, {"SINCE", 'D', 8, 0},
                                      {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', GetParam().memoWidth, 0}};
    // At least, not exactly: the vfp table has COUNT and STAMP after these five. It is an ASSERT
    // because the loop below indexes the fields without a check.
    ASSERT_GE(table->fields().size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        const tryit::Field& f = table->fields()[i];
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.type, expected[i].type) << f.name;
        EXPECT_EQ(f.width, expected[i].width) << f.name;
        EXPECT_EQ(f.decimals, expected[i].decimals) << f.name;
    }
    // Lookup ignores case, counts from 0 and needs the whole name: "NOTE" is a prefix of NOTES and
    // still gives -1.
    EXPECT_EQ(table->fieldIndex("amount"), 1);
    EXPECT_EQ(table->fieldIndex("Notes"), 4);
    EXPECT_EQ(table->fieldIndex("NOTE"), -1);
}

TEST_P(PythonTable, ValuesAsTheHostSeesThem) {
    std::unique_ptr<Table> table = Written();
    ASSERT_NE(table, nullptr);
    // Field positions count from 0 in the order of the script's field list, while record numbers
    // count from 1.
    enum { kLast, kAmount, kSince, kActive, kNotes };
    // Character fields at full width, national bytes as stored.
    EXPECT_EQ(table->value(1, kLast), Value::Text("Smith       "));
    // Five bytes of name and seven blanks make the width of 12; the padding counts bytes of the
    // code page, not UTF-8.
    EXPECT_EQ(table->value(2, kLast), Value::Text(kNunez + "       "));
    // Numbers with the field's decimals.
    for (auto [record, number] : {std::pair{1, 12.5}, {2, -3.0}, {3, 1234.56}}) {
        Value v = table->value(record, kAmount);
        EXPECT_EQ(v.kind, Value::kNumber);
        EXPECT_DOUBLE_EQ(v.number, number);
        EXPECT_EQ(v.decimals, 2);
    }
    EXPECT_EQ(table->value(1, kSince), Value::Date("20010203"));
    // The script's None is stored as a blank date and stays a Date value of eight blanks. Record 2
    // is marked deleted, yet its values read like those of the others.
    EXPECT_EQ(table->value(2, kSince), Value::Date("        "));
    EXPECT_EQ(table->value(1, kActive), Value::Logical(true));
    EXPECT_EQ(table->value(2, kActive), Value::Logical(false));
    // A memo reads as the fixed word "memo"; the 300 characters written for this record don't
    // appear.
    EXPECT_EQ(table->value(3, kNotes), Value::Text("memo"));
    // As a browse column shows them.
    EXPECT_EQ(table->shown(3, kAmount), " 1234.56");
    // Right-aligned in the field's width of 8 with its 2 decimals: three blanks and the five
    // characters of -3.00.
    EXPECT_EQ(table->shown(2, kAmount), "   -3.00");
    EXPECT_EQ(table->shown(3, kSince), "12/31/99");
    EXPECT_EQ(table->shown(2, kSince), "  /  /  ");
    EXPECT_EQ(table->shown(1, kActive), "T");
    // The word is padded to the field's width: six blanks at width 10, none at width 4.
    EXPECT_EQ(table->shown(1, kNotes), std::string("memo").append(static_cast<size_t>(GetParam().memoWidth) - 4, ' '));
    EXPECT_FALSE(table->deleted(1));
    EXPECT_TRUE(table->deleted(2));
    EXPECT_FALSE(table->deleted(3));
    // At end of file a record reads blank.
    EXPECT_EQ(table->value(4, kLast), Value::Text("            "));
    // Record 4 is one past the last of the 3. A blank number shows as zero with the field's
    // decimals, not as blanks.
    EXPECT_EQ(table->shown(4, kAmount), "    0.00");
}

// The area opens the written file a second time, by its path, and builds its index from the key
// callback. The callback folds with the table's own code page, so the search text has to be in
// upper case of that code page too.
TEST_P(PythonTable, SeekFindsTheRecord) {
    std::unique_ptr<Table> written = Written();
    ASSERT_NE(written, nullptr);
    tryit::TableArea area;
    std::string error;
    ASSERT_TRUE(area.use(written->path(), error)) << error;
    const tryit::Table& table = area.table();
    area.indexOn("LAST", [&](int record) { return table.codePage().upper(table.value(record, 0).text); });
    // A partial key is enough: "AD" matches the start of "ADAMS" padded to 12, which is record 3.
    EXPECT_TRUE(area.seek("AD", false, false));
    EXPECT_EQ(area.recno(), 3);
    // Stored \xA5\xA3 becomes \xA5\xE9 in the index: the first letter is a capital already, the
    // second is folded by code page 850. The record is found although it is marked deleted.
    EXPECT_TRUE(area.seek("\xA5\xE9", false, false));  // ÑÚ, in the upper-case index
    EXPECT_EQ(area.recno(), 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, PythonTable,
                         ::testing::Values(PythonFormat{"DBase3", "db3", 0x83, 10},
                                           PythonFormat{"FoxPro", "fp", 0xF5, 10},
                                           PythonFormat{"VisualFoxPro", "vfp", 0x30, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

class TableOpen : public TableFiles {};

TEST_F(TableOpen, OtherVisualFoxProTypesShowAsQuestionMarks) {
    std::unique_ptr<Table> table = WrittenByPython(path("write.py"), path("vfp.dbf"), "vfp");
    ASSERT_NE(table, nullptr);
    int count = table->fieldIndex("COUNT"), stamp = table->fieldIndex("STAMP");
    ASSERT_GE(count, 0);
    ASSERT_GE(stamp, 0);
    EXPECT_EQ(table->fields()[static_cast<size_t>(count)].type, 'I');
    EXPECT_EQ(table->fields()[static_cast<size_t>(stamp)].type, 'T');
    EXPECT_EQ(table->value(1, count), Value::Text("?"));
    // The value is a bare "?", while the shown text is padded to the field's width: 4 for type I,
    // 8 for type T below.
    EXPECT_EQ(table->shown(1, count), "?   ");
    EXPECT_EQ(table->shown(1, stamp), "?       ");
}

// shapelib's own tools write code page 1252 (driver 0x57) and trim nothing we need.
TEST_F(TableOpen, WrittenByShapelibTools) {
    std::string file = path("tools.dbf");
    ASSERT_EQ(Run("dbfcreate " + file + " -s LAST 12 -n AMOUNT 8 2 -n QTY 5 0"), 0);
    // The single quotes carry the two leading blanks through the shell. The literal is split so
    // that the e isn't read as part of the hex escape.
    ASSERT_EQ(Run("dbfadd " + file + " '  N\xFA\xF1" "ez' 12.5 7"), 0);
    ASSERT_EQ(Run("dbfadd " + file + " Smith -3 0"), 0);
    std::string error;
    std::unique_ptr<Table> table = Table::Open(file, error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(table->codePage().number(), 1252);
    EXPECT_EQ(table->value(1, 0), Value::Text("  N\xFA\xF1" "ez     "));  // leading blanks kept
    EXPECT_EQ(table->value(2, 1), Value::Number(-3));
    EXPECT_EQ(table->value(2, 1).decimals, 2);
    EXPECT_EQ(table->value(1, 2), Value::Number(7, 0));
    EXPECT_EQ(table->shown(1, 2), "    7");

    tryit::TableArea area;
    ASSERT_TRUE(area.use(file, error)) << error;
    area.indexOn("LAST", [&](int record) { return area.table().codePage().upper(area.table().value(record, 0).text); });
    // The leading blanks are part of the key. The same letter folds to 0xDA here and to 0xE9 in
    // code page 850, so a fold with the wrong code page would miss the record.
    EXPECT_TRUE(area.seek("  N\xDA", false, false));  // "  NÚ" in code page 1252
    EXPECT_EQ(area.recno(), 1);
}

// shapelib would open "<name>.dbf" or "<name>.DBF" in place of the name given.
TEST_F(TableOpen, ReadsTheFileNamedWhateverItsExtension) {
    std::string sample = Sample("customers.dbf", 3);
    for (const char* name : {"Mixed.Dbf", "table.bin", "noextension"}) {
        std::string file = path(name);
        // The copies have identical contents, so a difference in the result can come from the name
        // alone.
        std::filesystem::copy_file(sample, file);
        std::string error;
        std::unique_ptr<Table> table = Table::Open(file, error);
        ASSERT_NE(table, nullptr) << name << ": " << error;
        EXPECT_EQ(table->recordCount(), 3) << name;
    }
    std::string error;
    // The .dbf extension is dropped from the alias whatever its case; another extension stays in
    // it, as the next line shows. Both results are used without a null check because the loop
    // above already opened these files.
    EXPECT_EQ(Table::Open(path("Mixed.Dbf"), error)->alias(), "MIXED");
    EXPECT_EQ(Table::Open(path("table.bin"), error)->alias(), "TABLE.BIN");
}

TEST_F(TableOpen, SampleIsTheSameOnEveryRun) {
    std::string first = Sample("first.dbf", 3000), second = Sample("second.dbf", 3000);
    std::vector<char> bytes = Bytes(first);
    EXPECT_EQ(bytes, Bytes(second));
    // Guards the read of byte 29 below.
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[29]), 0x02) << "language driver: code page 850";
    std::string error;
    std::unique_ptr<Table> table = Table::Open(first, error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_EQ(table->recordCount(), 3000);
    EXPECT_EQ(table->fields().at(0).name, "LAST");
    EXPECT_EQ(table->codePage().number(), 850);
}

// What a bad file says. The sample of 3 records: a header of 257 bytes (7 fields),
// records of 81 bytes, 501 bytes in all with the end-of-file mark.
struct BadCase {
    const char* name;
    // Spoils the bytes of a good sample in place. A plain function pointer is enough because the
    // lambdas in the table capture nothing.
    void (*edit)(std::vector<char>& bytes);
    // The message without the file name in front; the test adds that, since the folder differs
    // from run to run.
    const char* reason;
};

// Stores a 16-bit number low byte first, as the table header keeps its lengths: 4000 (0x0FA0)
// becomes A0 0F. The value must fit in 16 bits and both bytes must already exist.
void Put16(std::vector<char>& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The edits rely on the sample's layout: version at byte 0, record count from 4, header length at
// 8, record length at 10, the first field's descriptor from 32 with its width at 16. The
// terminator is byte 256, after 32 + 7 * 32. The numbers in the messages follow from the edits:
// 378 bytes less the header of 257 leave 121, one whole record of 81; LAST widened from 20 to 30
// raises the sum from 81 to 91.
const BadCase kBadCases[] = {
    {"Truncated", [](std::vector<char>& b) { b.resize(257 + 81 + 40); },
     "truncated: the header promises 3 records of 81 bytes, the file holds 1"},
    {"TooManyRecords", [](std::vector<char>& b) { b[4] = 100; },
     "truncated: the header promises 100 records of 81 bytes, the file holds 3"},
    {"HeaderBeyondTheFile", [](std::vector<char>& b) { Put16(b, 8, 4000); },
     "truncated: the header length 4000 is beyond the file's 501 bytes"},
    {"HeaderTooSmall", [](std::vector<char>& b) { Put16(b, 8, 20); },
     "corrupt: the header length 20 is too small for a table header"},
    {"NoTerminator", [](std::vector<char>& b) { b[256] = 'X'; },
     "corrupt: the field descriptors run past the header's 257 bytes"},
    {"DescriptorsPastTheHeader", [](std::vector<char>& b) { Put16(b, 8, 200); },
     "corrupt: the field descriptors run past the header's 200 bytes"},
    {"RecordLength", [](std::vector<char>& b) { Put16(b, 10, 82); },
     "corrupt: the record length 82 is not 1 + the field widths (81)"},
    {"FieldWidth", [](std::vector<char>& b) { b[32 + 16] = 30; },
     "corrupt: the record length 81 is not 1 + the field widths (91)"},
    {"WideCharacterField",
     [](std::vector<char>& b) {
         // For a character field the decimals byte is the high byte of the width: 20 + 1 * 256 =
         // 276.
         b[32 + 17] = 1;   // LAST (20) now 276 wide, one record
         // The record length, the count and the file size are made to agree with the new width,
         // 257 + 337 + 1 bytes for one record. Otherwise a length mismatch or truncation could be
         // reported in place of the width.
         Put16(b, 10, 81 + 256);
         b[4] = 1;
         b.resize(257 + 337 + 1);
     },
     "not supported: the character field LAST is 276 characters wide (at most 255 can be read)"},
    {"VisualFoxProWithoutBacklink", [](std::vector<char>& b) { b[0] = 0x30; },
     "corrupt: the header's 257 bytes leave no room for the 263-byte backlink"},
    {"VersionByte", [](std::vector<char>& b) { b[0] = 0x45; },
     "not a table: the version byte 0x45 is not a table's"},
    {"TextFile", [](std::vector<char>& b) { std::string text(64, 'x'); b.assign(text.begin(), text.end()); },
     "not a table: the version byte 0x78 is not a table's"},
    {"TooShort", [](std::vector<char>& b) { b.resize(20); },
     "not a table: 20 bytes are too short for a table header"},
};

class BadTable : public TableFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTable, GivesItsMessage) {
    std::string file = Sample("bad.dbf", 3);
    std::vector<char> bytes = Bytes(file);
    // The edits use fixed offsets, so a sample of another size must stop the test here, before
    // they change the wrong bytes or write past the end.
    ASSERT_EQ(bytes.size(), 501u);
    GetParam().edit(bytes);
    // Write truncates the file first, so a shortened table leaves no tail of the old one.
    Write(file, bytes);
    std::string error;
    EXPECT_EQ(Table::Open(file, error), nullptr);
    EXPECT_EQ(error, file + ": " + GetParam().reason);
}

// The case names become parts of test names, so they must be unique and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadTable, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableOpen, MissingFileAndFolder) {
    std::string error;
    EXPECT_EQ(Table::Open(path("nothere.dbf"), error), nullptr);
    EXPECT_EQ(error, path("nothere.dbf") + ": no such file");
    // The same error string is used again: the exact comparison below also shows that Open
    // replaces the earlier message instead of adding to it.
    EXPECT_EQ(Table::Open(dir, error), nullptr);
    EXPECT_EQ(error, dir + ": is a folder");
}

}  // namespace

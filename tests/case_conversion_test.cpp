// National case conversion through _VELAINTER, seen through typing: the
// byte a key adds in modes 'U', 'L' and 'P'. The array is looked up, checked and read
// afresh for every converted character; its shape errors and failed element loads end
// the search.
#include "search_fixture.h"

#include <cstring>
#include <functional>

namespace {

// A _VELAINTER of these rows (lower, upper), each element a host value.
void Pairs(vhost::Host& h, std::vector<std::pair<Value, Value>> rows) {
    std::vector<Value> elements;
    for (auto& [lower, upper] : rows) {
        elements.push_back(lower);
        elements.push_back(upper);
    }
    h.setArray("_VELAINTER", static_cast<int>(rows.size()), 2, elements);
}

Value N(double number) { return Value::Number(number); }

class CaseTest : public SearchTest {
protected:
    // The byte that one key adds to an empty key in `mode`.
    int ByteTyped(const char* mode, uint32_t keyCode) {
        EXPECT_TRUE(Start({Arg::Text(mode)}));
        EXPECT_EQ(host->key(keyCode), 1);
        std::string sought = LastSought();
        return sought.size() == 1 ? static_cast<unsigned char>(sought[0]) : -1;
    }
};

struct ConversionCase {
    const char* name;
    std::function<void(vhost::Host&)> array;
    const char* mode;
    uint32_t keyCode;
    int byte;
};

class Conversion : public CaseTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversion, GivesTheByte) {
    const ConversionCase& c = GetParam();
    c.array(*host);
    EXPECT_EQ(ByteTyped(c.mode, c.keyCode), c.byte);
    EXPECT_EQ(host->copyBlocks(), 0) << "every loaded element's text was freed";
    EXPECT_TRUE(host->handlerActive());
}

void NoArray(vhost::Host&) {}
void National(vhost::Host& h) { Pairs(h, {{N(132), N(142)}, {N(148), N(153)}}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    ::testing::Values(
        // No _VELAINTER: the standard library.
        ConversionCase{"NoArrayUpper", NoArray, "U", 97, 65},
        ConversionCase{"NoArrayLower", NoArray, "L", 65, 97},
        ConversionCase{"NoArrayDigit", NoArray, "U", 49, 49},
        ConversionCase{"NameWithoutVariable", [](vhost::Host& h) { National(h); h.releaseVar("_VELAINTER"); }, "U", 132, 132},
        // toupper and tolower are defined for unsigned char values only: a scan code
        // (256 and up) is left as it is, and its low byte stored.
        ConversionCase{"ScanCodeUpper", NoArray, "U", 0x1E5, 0xE5},
        ConversionCase{"ScanCodeLower", NoArray, "L", 0x1C1, 0xC1},
        // The pairs (132, 142) and (148, 153).
        ConversionCase{"NationalUpper", National, "U", 132, 142},
        ConversionCase{"NationalLower", National, "L", 153, 148},
        ConversionCase{"UpperCodeNotInTheLowerColumn", National, "U", 142, 142},
        ConversionCase{"UnpairedFallsBack", National, "U", 97, 65},
        ConversionCase{"LowerUnpairedFallsBack", National, "L", 'Q', 'q'},
        ConversionCase{"FirstRowWins", [](vhost::Host& h) { Pairs(h, {{N(97), N(65)}, {N(97), N(66)}}); }, "U", 97, 65},
        ConversionCase{"ArrayWinsOverTheLibrary", [](vhost::Host& h) { Pairs(h, {{N(97), N(97)}}); }, "U", 97, 97},
        ConversionCase{"ElementTruncated", [](vhost::Host& h) { Pairs(h, {{N(142.9), N(200.7)}}); }, "U", 142, 200},
        ConversionCase{"MinusHalfMatchesZero", [](vhost::Host& h) { Pairs(h, {{N(-0.5), N(66)}}); }, "U", 0, 66},
        ConversionCase{"TruncatedTowardZero", [](vhost::Host& h) { Pairs(h, {{N(-1.5), N(66)}}); }, "U", 0xFFFFFFFFu, 66},
        ConversionCase{"ResultLowByteKept", [](vhost::Host& h) { Pairs(h, {{N(97), N(400)}}); }, "U", 97, 400 & 0xFF},
        ConversionCase{"HugeElementNeverMatches", [](vhost::Host& h) { Pairs(h, {{N(1e300), N(66)}}); }, "U", 97, 65},
        ConversionCase{"ZeroRows", [](vhost::Host& h) { h.setArray("_VELAINTER", 0, 2); }, "U", 97, 65},
        // design.md 3, item 7: 'I' elements by their integer; elements of another type
        // never match as search elements and give the standard conversion as results.
        ConversionCase{"IntegerElements",
                       [](vhost::Host& h) { Pairs(h, {{Value::Integer(97), Value::Integer(90)}}); }, "U", 97, 90},
        ConversionCase{"TextSearchElement",
                       [](vhost::Host& h) { Pairs(h, {{Value::Text("a"), N(66)}}); }, "U", 97, 65},
        ConversionCase{"TextSearchElementNotEvenForCodeZero",
                       [](vhost::Host& h) { Pairs(h, {{Value::Text("x"), N(66)}}); }, "U", 0, 0},
        ConversionCase{"LogicalSearchElement",
                       [](vhost::Host& h) { Pairs(h, {{Value::Logical(true), N(66)}}); }, "U", 97, 65},
        ConversionCase{"TextResultElement",
                       [](vhost::Host& h) { Pairs(h, {{N(97), Value::Text("Z")}}); }, "U", 97, 65},
        ConversionCase{"TextResultElementLower",
                       [](vhost::Host& h) { Pairs(h, {{Value::Text("Z"), N(65)}}); }, "L", 65, 97},
        ConversionCase{"LogicalResultElement",
                       [](vhost::Host& h) { Pairs(h, {{N(97), Value::Logical(true)}}); }, "U", 97, 65},
        ConversionCase{"TextRowsBeforeAMatch",
                       [](vhost::Host& h) { Pairs(h, {{Value::Text("a"), Value::Text("b")}, {N(97), N(66)}}); },
                       "U", 97, 66}),
    [](const auto& info) { return std::string(info.param.name); });

// Every converted character asks afresh: the name, the variable, the two lengths, then
// the elements of the search column row by row and the result element of the matching
// row, each through a fresh copy of the locator with both subscripts set.
TEST_F(CaseTest, EveryCharacterLooksTheArrayUpAfresh) {
    Pairs(*host, {{N(132), N(142)}, {N(97), N(66)}, {N(148), N(153)}});
    std::vector<HostLocator> locators;
    host->onService = [&](ServiceRequest& r) {
        if (r.service == kHostLoadVariable) {
            HostLocator l;
            std::memcpy(&l, reinterpret_cast<const void*>(r.argA), sizeof l);
            locators.push_back(l);
        }
    };
    ASSERT_TRUE(Start({Arg::Text("U")}));
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        host->log.clear();
        locators.clear();
        EXPECT_EQ(host->key('a'), 1);
        std::vector<std::pair<uint32_t, std::string>> conversion;
        for (const auto& s : host->log) {
            if (s.service == kHostRecordPosition) break;
            conversion.push_back({s.service, s.text});
        }
        std::vector<std::pair<uint32_t, std::string>> expected = {
            {kHostNameIndex, "_VELAINTER"}, {kHostFindVariable, "_VELAINTER"},
            {kHostArrayLength, "_VELAINTER"}, {kHostArrayLength, "_VELAINTER"},
            {kHostLoadVariable, "_VELAINTER(1,1)"}, {kHostLoadVariable, "_VELAINTER(2,1)"},
            {kHostLoadVariable, "_VELAINTER(2,2)"},
        };
        EXPECT_EQ(conversion, expected);
        auto lengths = host->calls(kHostArrayLength);
        ASSERT_EQ(lengths.size(), 2u);
        EXPECT_EQ(lengths[0]->argB, 2u) << "the columns first";
        EXPECT_EQ(lengths[1]->argB, 1u);
        EXPECT_EQ(host->calls(kHostFindVariable)[0]->argB, 0xFFFFFFFFu);
        ASSERT_EQ(locators.size(), 3u);
        for (const HostLocator& l : locators) {
            int16_t count = l.subscriptCount;
            EXPECT_EQ(l.type, 'R');
            EXPECT_EQ(count, 2);
        }
        EXPECT_EQ(std::string(1, static_cast<char>(66)), LastSought().substr(round, 1));
    }
}

// The program may create, change and release _VELAINTER while the search runs.
TEST_F(CaseTest, ChangesOfTheArraySeenAtTheNextCharacter) {
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->key('a');
    Pairs(*host, {{N(97), N(66)}});
    host->key('a');
    Pairs(*host, {{N(97), N(67)}});
    host->key('a');
    host->releaseVar("_VELAINTER");
    host->key('a');
    EXPECT_EQ(Searched(), "ABCA");
}

// Proper case: ToUpperX (search column 1) for the first typed character and after a
// space, ToLowerX (search column 2) otherwise.
TEST_F(CaseTest, ProperCaseUsesBothDirections) {
    Pairs(*host, {{N(132), N(142)}});
    ASSERT_TRUE(Start({Arg::Text("P"), Arg::Text("x")}));
    for (uint32_t code : {132u, 142u, 32u, 132u, 142u}) host->key(code);
    EXPECT_EQ(Searched(), "x\x8E\x84 \x8E\x84");
    // Each conversion reads row 1 of its search column first.
    std::vector<std::string> searchColumns;
    for (size_t i = 0; i + 1 < host->log.size(); i++) {
        if (host->log[i].service == kHostArrayLength && host->log[i].argB == 1) {
            searchColumns.push_back(host->log[i + 1].text);
        }
    }
    EXPECT_EQ(searchColumns, (std::vector<std::string>{"_VELAINTER(1,1)", "_VELAINTER(1,2)", "_VELAINTER(1,2)",
                                                       "_VELAINTER(1,1)", "_VELAINTER(1,2)"}));
}

// The shape is checked at every converted character, before any element is read: the
// search ends with the message, raised from inside the event handler.
struct ShapeCase {
    const char* name;
    std::function<void(vhost::Host&)> array;
    const char* message;
};

class ShapeError : public CaseTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeError, EndsTheSearch) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Find:"), Arg::Text("Customers")}));
    host->key('b');
    GetParam().array(*host);
    host->log.clear();
    EXPECT_EQ(host->key('r'), 0);
    EXPECT_TRUE(host->lastEventOutcome.raised);
    EXPECT_TRUE(host->lastEventOutcome.userError);
    EXPECT_EQ(host->lastEventOutcome.errorMessage, GetParam().message);
    EXPECT_EQ(host->count(kHostLoadVariable), 0) << "no element was read";
    EXPECT_EQ(host->count(kHostSeek), 0) << "the keystroke was abandoned";
    EXPECT_TRUE(NoSearchLeft());
    EXPECT_EQ(Searched(), "B");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeError,
    ::testing::Values(
        ShapeCase{"ThreeColumns", [](vhost::Host& h) { h.setArray("_VELAINTER", 2, 3); },
                  "_VelaInter must be 2 columns wide"},
        ShapeCase{"OneColumn", [](vhost::Host& h) { h.setArray("_VELAINTER", 2, 1); },
                  "_VelaInter must be 2 columns wide"},
        ShapeCase{"ZeroRowsThreeColumns", [](vhost::Host& h) { h.setArray("_VELAINTER", 0, 3); },
                  "_VelaInter must be 2 columns wide"},
        ShapeCase{"OneDimension", [](vhost::Host& h) { h.setArray1("_VELAINTER", {N(97), N(65)}); },
                  "_VelaInter must be 2 dimentional"},
        ShapeCase{"PlainVariable", [](vhost::Host& h) { h.setVar("_VELAINTER", N(2)); },
                  "_VelaInter must be 2 dimentional"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 'A' converts nothing, so a malformed _VELAINTER raises nothing and is not read.
TEST_F(CaseTest, ModeAIgnoresTheArray) {
    host->setArray("_VELAINTER", 2, 3);
    ASSERT_TRUE(Start({Arg::Text("A")}));
    host->type("bR");
    EXPECT_EQ(LastSought(), "bR");
    EXPECT_EQ(host->count(kHostNameIndex), 2) << "_VEXITKEY and _VDBLCLICK only";
    EXPECT_TRUE(host->errors.empty());
}

// A failed element load ends the search with the host's number: a search-column
// element, and (design.md 3, item 8) the result element of a matching row.
struct LoadFailure {
    const char* name;
    const char* mode;
    uint32_t keyCode;
    const char* element;
};

class ElementLoadFails : public CaseTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(ElementLoadFails, EndsTheSearchWithItsNumber) {
    const LoadFailure& c = GetParam();
    Pairs(*host, {{N(132), N(142)}, {N(148), N(153)}, {N(97), N(66)}});
    ASSERT_TRUE(Start({Arg::Text(c.mode), Arg::Text(""), Arg::Text("Find:")}));
    host->faults.push_back({kHostLoadVariable, c.element, 0, vhost::Fault::kReturn, 31});
    int seeks = Seeks();
    EXPECT_EQ(host->key(c.keyCode), 0);
    EXPECT_TRUE(host->lastEventOutcome.raised);
    EXPECT_FALSE(host->lastEventOutcome.userError);
    EXPECT_EQ(host->lastEventOutcome.errorNumber, 31u);
    EXPECT_EQ(Seeks(), seeks);
    EXPECT_TRUE(NoSearchLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ElementLoadFails,
    ::testing::Values(LoadFailure{"FirstSearchElement", "U", 97, "_VELAINTER(1,1)"},
                      LoadFailure{"LaterSearchElement", "U", 97, "_VELAINTER(3,1)"},
                      LoadFailure{"LowerSearchElement", "L", 153, "_VELAINTER(2,2)"},
                      LoadFailure{"ResultElement", "U", 148, "_VELAINTER(2,2)"},
                      LoadFailure{"LowerResultElement", "L", 142, "_VELAINTER(1,1)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

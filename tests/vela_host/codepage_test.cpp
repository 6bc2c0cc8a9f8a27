// Code pages: the case of national letters as UPPER() and LOWER() give it, the pairs a
// host program puts in _VELAINTER, the page a language driver names, and UTF-8 for the
// terminal.
#include "workarea/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tryit::CodePage;

struct CaseCase {
    int page;
    unsigned char lower, upper;
};

class NationalCase : public ::testing::TestWithParam<CaseCase> {};

TEST_P(NationalCase, ConvertsBothWaysAndIsAPair) {
    const CaseCase& c = GetParam();
    const CodePage* page = CodePage::Numbered(c.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->upper(c.lower), c.upper);
    EXPECT_EQ(page->lower(c.upper), c.lower);
    EXPECT_EQ(page->upper(c.upper), c.upper);
    EXPECT_EQ(page->lower(c.lower), c.lower);
    auto pairs = page->nationalPairs();
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::pair{c.lower, c.upper}), pairs.end());
}

INSTANTIATE_TEST_SUITE_P(Letters, NationalCase,
                         ::testing::Values(CaseCase{850, 0xA4, 0xA5},    // ñ Ñ
                                           CaseCase{850, 0x81, 0x9A},    // ü Ü
                                           CaseCase{850, 0x94, 0x99},    // ö Ö
                                           CaseCase{850, 0x86, 0x8F},    // å Å
                                           CaseCase{850, 0x87, 0x80},    // ç Ç
                                           CaseCase{850, 0x9B, 0x9D},    // ø Ø
                                           CaseCase{850, 0xA3, 0xE9},    // ú Ú
                                           CaseCase{1252, 0xF1, 0xD1},   // ñ Ñ
                                           CaseCase{1252, 0xFF, 0x9F},   // ÿ Ÿ
                                           CaseCase{1252, 0x9A, 0x8A},   // š Š
                                           CaseCase{1252, 0x9C, 0x8C},   // œ Œ
                                           CaseCase{437, 0x84, 0x8E},    // ä Ä
                                           CaseCase{852, 0xFD, 0xFC},    // ř Ř
                                           CaseCase{852, 0x88, 0x9D},    // ł Ł
                                           CaseCase{1250, 0x9C, 0x8C},   // ś Ś
                                           CaseCase{866, 0xA0, 0x80},    // а А
                                           CaseCase{866, 0xF1, 0xF0},    // ё Ё
                                           CaseCase{1251, 0xFF, 0xDF},   // я Я
                                           CaseCase{1251, 0xB4, 0xA5})); // ґ Ґ

// A letter whose partner the page does not hold keeps its case.
TEST(CodePage, NoPartnerInThePage) {
    struct { int page; unsigned char byte; } cases[] = {
        {850, 0x98},   // ÿ: no Ÿ in 850
        {850, 0xE1},   // ß: its capital is two letters
        {437, 0xA0},   // á: no Á in 437
        {1252, 0xB5},  // µ: no capital mu in 1252
    };
    for (auto c : cases) {
        const CodePage* page = CodePage::Numbered(c.page);
        EXPECT_EQ(page->upper(c.byte), c.byte) << c.page << " " << int(c.byte);
        EXPECT_EQ(page->lower(c.byte), c.byte) << c.page << " " << int(c.byte);
    }
}

TEST(CodePage, TextsAndAscii) {
    const CodePage& cp850 = *CodePage::Numbered(850);
    EXPECT_EQ(cp850.upper("\xA4\xA3\xA4" "ez van-dyke 42"), "\xA5\xE9\xA5" "EZ VAN-DYKE 42");
    EXPECT_EQ(cp850.lower("\xA5\xE9\xA5" "EZ [AZ]@"), "\xA4\xA3\xA4" "ez [az]@");
}

TEST(CodePage, PairsAreAboveAsciiAndRoundTrip) {
    for (int number : {437, 850, 852, 866, 1250, 1251, 1252}) {
        const CodePage& page = *CodePage::Numbered(number);
        auto pairs = page.nationalPairs();
        EXPECT_FALSE(pairs.empty()) << number;
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end())) << number;
        for (auto [lower, upper] : pairs) {
            EXPECT_GT(lower, 127);
            EXPECT_GT(upper, 127);
            EXPECT_NE(lower, upper);
            EXPECT_EQ(page.upper(lower), upper);
            EXPECT_EQ(page.lower(upper), lower);
        }
    }
    // Counted with Python's own case mapping of each page's letters.
    EXPECT_EQ(CodePage::Numbered(850)->nationalPairs().size(), 30u);
    EXPECT_EQ(CodePage::Numbered(1252)->nationalPairs().size(), 34u);
}

TEST(CodePage, LanguageDrivers) {
    struct { uint8_t driver; int page; } cases[] = {
        {0x01, 437}, {0x02, 850}, {0x03, 1252}, {0x57, 1252}, {0x64, 852}, {0x1F, 852}, {0x65, 866},
        {0x26, 866}, {0xC8, 1250}, {0xC9, 1251}, {0x00, 437}, {0x4D, 437}, {0xFE, 437},
    };
    for (auto c : cases) EXPECT_EQ(CodePage::ForLanguageDriver(c.driver).number(), c.page) << int(c.driver);
    EXPECT_EQ(CodePage::Numbered(999), nullptr);
}

TEST(CodePage, Utf8) {
    EXPECT_EQ(CodePage::Numbered(850)->toUtf8("\xA5" "and\xA3"), "Ñandú");
    EXPECT_EQ(CodePage::Numbered(437)->toUtf8("\xC9\xCD"), "╔═");
    EXPECT_EQ(CodePage::Numbered(866)->toUtf8("\x8C\xA8\xE0"), "Мир");
    EXPECT_EQ(CodePage::Numbered(1252)->byteOf(U'€'), 0x80);
    EXPECT_EQ(CodePage::Numbered(850)->byteOf(U'€'), -1);
    EXPECT_EQ(CodePage::Numbered(850)->byteOf(U'ñ'), 0xA4);
    EXPECT_EQ(CodePage::Numbered(1252)->unicode(0x81), U'\uFFFD');  // undefined in 1252
    EXPECT_EQ(CodePage::Numbered(1252)->byteOf(U'\uFFFD'), -1);
    // Every defined byte comes back from its character.
    for (int number : {437, 850, 852, 866, 1250, 1251, 1252}) {
        const CodePage& page = *CodePage::Numbered(number);
        for (int b = 0; b < 256; b++) {
            if (page.unicode(static_cast<unsigned char>(b)) == U'\uFFFD') continue;
            EXPECT_EQ(page.byteOf(page.unicode(static_cast<unsigned char>(b))), b) << number;
        }
    }
}

// A UTF-8 text into a page's bytes: every character converts, or the first one the page
// lacks is named; text that is not valid UTF-8 converts to nothing.
TEST(CodePage, FromUtf8) {
    struct Case {
        int page;
        const char* utf8;
        bool converts;
        const char* bytes;    // when it converts
        char32_t lacking;     // when it does not: the character, 0 for invalid UTF-8
    } cases[] = {
        {850, "\xC3\x98" "deg\xC3\xA5" "rd", true, "\x9D" "deg\x86" "rd", 0},
        {866, "Мир", true, "\x8C\xA8\xE0", 0},
        {1252, "€", true, "\x80", 0},
        {850, "", true, "", 0},
        {437, "\xC3\x98", false, "", U'\u00D8'},   // Ø: not in 437
        {850, "a€b", false, "", U'€'},
        {850, "\x9D" "deg", false, "", 0},         // a code page byte alone
        {850, "\xC3", false, "", 0},               // cut short
        {850, "\xC0\xAF", false, "", 0},           // overlong
        {850, "\xED\xA0\x80", false, "", 0},       // a surrogate
        {850, "\xF4\x90\x80\x80", false, "", 0},   // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        std::string bytes = "unchanged";
        char32_t lacking = 1;
        EXPECT_EQ(CodePage::Numbered(c.page)->fromUtf8(c.utf8, bytes, lacking), c.converts) << c.utf8;
        EXPECT_EQ(bytes, c.converts ? c.bytes : "unchanged") << c.utf8;
        EXPECT_EQ(lacking, c.lacking) << c.utf8;
    }
}

}  // namespace

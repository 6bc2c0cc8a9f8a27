#include "codepage.h"

#include "codepage_tables.h"

namespace tryit {

namespace {

struct PageTable {
    int number;
    const char16_t* upperHalf;
};

constexpr PageTable kPages[] = {
    {437, tables::kCp437},   {850, tables::kCp850},   {852, tables::kCp852},   {866, tables::kCp866},
    {1250, tables::kCp1250}, {1251, tables::kCp1251}, {1252, tables::kCp1252},
};
constexpr int kPageCount = sizeof(kPages) / sizeof(kPages[0]);

// Language driver ids of the table header (offset 29) that name one of the pages above.
struct Driver {
    uint8_t id;
    int page;
};
constexpr Driver kDrivers[] = {
    // DOS code page 437: US and the national OEM drivers built on it.
    {0x01, 437}, {0x09, 437}, {0x0B, 437}, {0x0D, 437}, {0x0F, 437}, {0x11, 437},
    {0x15, 437}, {0x18, 437}, {0x19, 437}, {0x1B, 437},
    // DOS code page 850, multilingual.
    {0x02, 850}, {0x0A, 850}, {0x0E, 850}, {0x10, 850}, {0x12, 850}, {0x14, 850},
    {0x16, 850}, {0x1A, 850}, {0x1D, 850}, {0x25, 850}, {0x37, 850},
    // DOS code page 852, Central European.
    {0x1F, 852}, {0x22, 852}, {0x23, 852}, {0x40, 852}, {0x64, 852}, {0x87, 852},
    // DOS code page 866, Cyrillic.
    {0x26, 866}, {0x65, 866},
    // Windows code pages.
    {0xC8, 1250}, {0xC9, 1251}, {0x03, 1252}, {0x57, 1252}, {0x58, 1252}, {0x59, 1252},
};

// In a block of alternating pairs starting at `first`, the capital is at the even or odd
// offset `capitalParity`; gives the character's partner, or 0 outside the block.
char32_t Alternating(char32_t c, char32_t first, char32_t last, bool wantUpper, int capitalParity) {
    if (c < first || c > last) return 0;
    bool isCapital = static_cast<int>((c - first) % 2) == capitalParity;
    if (isCapital == wantUpper) return c;
    return isCapital ? c + 1 : c - 1;
}

// Unicode simple case mapping for the scripts these code pages hold: Latin-1, Latin
// Extended-A, Greek and Cyrillic. Characters without a simple mapping map to themselves.
char32_t MapCase(char32_t c, bool toUpper) {
    auto shifted = [&](char32_t capitalFirst, char32_t capitalLast, char32_t delta) -> char32_t {
        if (toUpper && c >= capitalFirst + delta && c <= capitalLast + delta) return c - delta;
        if (!toUpper && c >= capitalFirst && c <= capitalLast) return c + delta;
        return 0;
    };
    if (c < 0x80) {
        if (toUpper && c >= 'a' && c <= 'z') return c - 0x20;
        if (!toUpper && c >= 'A' && c <= 'Z') return c + 0x20;
        return c;
    }
    // Latin-1: the multiplication and division signs sit where a pair would.
    if (c != 0xD7 && c != 0xF7) {
        if (char32_t m = shifted(0xC0, 0xDE, 0x20)) return m;
    }
    if (c == 0xFF && toUpper) return 0x178;
    if (c == 0x178 && !toUpper) return 0xFF;
    if (c == 0xB5 && toUpper) return 0x39C;  // micro sign: capital mu
    // Latin Extended-A: alternating pairs, broken at the dotted and dotless i (whose
    // partners are the ASCII i and I) and the long s.
    if (c == 0x130) return toUpper ? c : U'i';
    if (c == 0x131) return toUpper ? U'I' : c;
    if (c == 0x17F) return toUpper ? U'S' : c;
    if (char32_t m = Alternating(c, 0x100, 0x137, toUpper, 0)) return m;
    if (char32_t m = Alternating(c, 0x139, 0x148, toUpper, 0)) return m;
    if (char32_t m = Alternating(c, 0x14A, 0x177, toUpper, 0)) return m;
    if (char32_t m = Alternating(c, 0x179, 0x17E, toUpper, 0)) return m;
    // Greek: the plain letters (U+03A2 is unassigned), the final sigma, the accented ones.
    if (c == 0x3C2) return toUpper ? 0x3A3 : c;
    if (c != 0x3A2 && c != 0x3C2) {
        if (char32_t m = shifted(0x391, 0x3AB, 0x20)) return m;
    }
    if (c == 0x386 && !toUpper) return 0x3AC;
    if (c == 0x3AC && toUpper) return 0x386;
    if (char32_t m = shifted(0x388, 0x38A, 0x25)) return m;
    if (c == 0x38C && !toUpper) return 0x3CC;
    if (c == 0x3CC && toUpper) return 0x38C;
    if (char32_t m = shifted(0x38E, 0x38F, 0x3F)) return m;
    // Cyrillic: the basic letters, the letters with marks, the historic and extended pairs.
    if (char32_t m = shifted(0x410, 0x42F, 0x20)) return m;
    if (char32_t m = shifted(0x400, 0x40F, 0x50)) return m;
    if (char32_t m = Alternating(c, 0x460, 0x481, toUpper, 0)) return m;
    if (char32_t m = Alternating(c, 0x48A, 0x4BF, toUpper, 0)) return m;
    if (char32_t m = Alternating(c, 0x4C1, 0x4CE, toUpper, 0)) return m;
    if (c == 0x4C0 && !toUpper) return 0x4CF;
    if (c == 0x4CF && toUpper) return 0x4C0;
    if (char32_t m = Alternating(c, 0x4D0, 0x52F, toUpper, 0)) return m;
    return c;
}

}  // namespace

CodePage::CodePage(int number) : number_(number) {
    const char16_t* upperHalf = nullptr;
    for (const PageTable& page : kPages) {
        if (page.number == number) upperHalf = page.upperHalf;
    }
    for (int b = 0; b < 256; b++) unicode_[b] = b < 0x80 ? static_cast<char32_t>(b) : upperHalf[b - 0x80];
    // A byte's case partner is kept only when the page holds it.
    for (int b = 0; b < 256; b++) {
        int up = byteOf(MapCase(unicode_[b], true));
        int low = byteOf(MapCase(unicode_[b], false));
        upper_[b] = static_cast<unsigned char>(up >= 0 ? up : b);
        lower_[b] = static_cast<unsigned char>(low >= 0 ? low : b);
    }
}

const CodePage& CodePage::ForLanguageDriver(uint8_t driver) {
    for (const Driver& entry : kDrivers) {
        if (entry.id == driver) return *Numbered(entry.page);
    }
    return *Numbered(437);
}

const CodePage* CodePage::Numbered(int number) {
    static const CodePage pages[kPageCount] = {
        CodePage(kPages[0].number), CodePage(kPages[1].number), CodePage(kPages[2].number),
        CodePage(kPages[3].number), CodePage(kPages[4].number), CodePage(kPages[5].number),
        CodePage(kPages[6].number),
    };
    for (const CodePage& page : pages) {
        if (page.number_ == number) return &page;
    }
    return nullptr;
}

std::string CodePage::upper(std::string_view text) const {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(upper_[static_cast<unsigned char>(c)]);
    return out;
}

std::string CodePage::lower(std::string_view text) const {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lower_[static_cast<unsigned char>(c)]);
    return out;
}

std::vector<std::pair<unsigned char, unsigned char>> CodePage::nationalPairs() const {
    std::vector<std::pair<unsigned char, unsigned char>> pairs;
    for (int b = 0x80; b < 256; b++) {
        unsigned char up = upper_[b];
        // Both ways, so that a pair converts back and forth (a lone one-way mapping such
        // as a final sigma has no place in the table).
        if (up != b && up >= 0x80 && lower_[up] == b) pairs.emplace_back(static_cast<unsigned char>(b), up);
    }
    return pairs;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) {
        char32_t c = unicode_[static_cast<unsigned char>(byte)];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool CodePage::fromUtf8(std::string_view utf8, std::string& bytes, char32_t& lacking) const {
    lacking = 0;
    std::u32string characters;
    if (!DecodeUtf8(utf8, characters)) return false;
    std::string out;
    for (char32_t c : characters) {
        int byte = byteOf(c);
        if (byte < 0) {
            lacking = c;
            return false;
        }
        out += static_cast<char>(byte);
    }
    bytes = std::move(out);
    return true;
}

bool DecodeUtf8(std::string_view utf8, std::u32string& characters) {
    characters.clear();
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; k++) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        characters += c;
        i += static_cast<size_t>(length);
    }
    return true;
}

int CodePage::byteOf(char32_t character) const {
    if (character < 0x80) return static_cast<int>(character);
    if (character == 0xFFFD) return -1;  // stands for the bytes the page leaves undefined
    for (int b = 0x80; b < 256; b++) {
        if (unicode_[b] == character) return b;
    }
    return -1;
}

}  // namespace tryit

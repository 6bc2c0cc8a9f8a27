// A single-byte code page: its characters in Unicode, its case pairs, and the
// conversions between its bytes and UTF-8 for the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tryit {

class CodePage {
public:
    // The code page a table's language driver byte names (cp437 when it names none).
    static const CodePage& ForLanguageDriver(uint8_t driver);
    // By number: 437, 850, 852, 866, 1250, 1251, 1252; null for one not known.
    static const CodePage* Numbered(int number);

    int number() const { return number_; }
    // Case mapping of one byte through Unicode, where the result exists in the page.
    unsigned char upper(unsigned char byte) const { return upper_[byte]; }
    unsigned char lower(unsigned char byte) const { return lower_[byte]; }
    std::string upper(std::string_view text) const;
    std::string lower(std::string_view text) const;
    // The pairs (lower, upper) above 127, as a host program fills _VELAINTER with them.
    std::vector<std::pair<unsigned char, unsigned char>> nationalPairs() const;

    char32_t unicode(unsigned char byte) const { return unicode_[byte]; }
    std::string toUtf8(std::string_view bytes) const;
    // The bytes of a UTF-8 text in this page. Gives false, with the first character the
    // page lacks in `lacking` (0: the text is not valid UTF-8), when one does not convert.
    bool fromUtf8(std::string_view utf8, std::string& bytes, char32_t& lacking) const;
    // The byte of a Unicode character, or -1 when the page has none.
    int byteOf(char32_t character) const;

private:
    explicit CodePage(int number);
    int number_;
    char32_t unicode_[256];
    unsigned char upper_[256];
    unsigned char lower_[256];
};

// The characters of a UTF-8 text; false when it is not valid UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
bool DecodeUtf8(std::string_view utf8, std::u32string& characters);

}  // namespace tryit

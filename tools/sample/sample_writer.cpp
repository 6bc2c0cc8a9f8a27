// Writes the sample table of customers: the same bytes on every run (a fixed seed and a
// generator of its own), code page 850 named by the language driver byte, names with
// the national letters of that page in both cases.
//
//   sample_writer OUT.dbf [COUNT]     COUNT from 1 to 1,000,000, 3000 by default

#include "../vela-host/workarea/codepage_tables.h"

#include <shapefil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// LAST comes first: a browse of the table orders on UPPER(LAST).
const char* const kLastNames[] = {
    "Ñúñez",     "Núñez",     "Öztürk",    "Åkesson",   "Ångström",  "Çelik",     "Ødegård",
    "Éluard",    "Ünal",      "Müller",    "Möller",    "Gómez",     "Ibáñez",    "Peña",
    "Muñoz",     "Fernández", "García",    "López",     "Martínez",  "Sánchez",   "Pérez",
    "Jørgensen", "Sørensen",  "Løvland",   "Björk",     "Ström",     "Lindqvist", "Håkansson",
    "Schäfer",   "Köhler",    "Bäcker",    "Weiß",      "Göransson", "Østergaard", "Françoise",
    "Lefèvre",   "Bélanger",  "Côté",      "Gagné",     "Brontë",    "Nuñez",     "Ólafsson",
    "Þórsson",   "Ægisdóttir", "Adams",    "Baker",     "Brown",     "Clark",     "Davis",
    "Evans",     "Fischer",   "Green",     "Harris",    "Jackson",   "Johnson",   "King",
    "Lewis",     "Miller",    "Moore",     "Nelson",    "Parker",    "Roberts",   "Smith",
    "Smythe",    "Taylor",    "Thomas",    "Turner",    "Walker",    "White",     "Williams",
    "Wilson",    "Wright",    "Young",     "van Dyke",  "de la Cruz", "O'Brien",  "MacLeod",
    "Zúñiga",    "Öberg",     "Ibsen",     "Ekström",   "Dubois",    "Moreau",    "Rossi",
};
// The length of each list is the divisor when a name is drawn, so adding or removing an entry
// changes the names picked throughout the file. Entries must also fit their columns: 20 bytes for
// LAST and CITY, 15 for FIRST.
const char* const kFirstNames[] = {
    "José",   "María",  "Jürgen",  "Åsa",     "Björn",  "Zoë",    "Renée",  "Ingrid",
    "Søren",  "Ñico",   "Élise",   "François", "Anna",  "John",   "Mary",   "Peter",
    "Susan",  "David",  "Laura",   "Michael", "Ana",    "Lucía",  "Óscar",  "Jörg",
    "Hélène", "Ümit",   "Çelin",   "Mette",   "Ole",    "Grete",  "Paul",   "Emma",
};
const char* const kCities[] = {
    "Málaga",    "Zürich",    "Göteborg",  "Århus",     "København", "Besançon",  "Köln",
    "Montréal",  "São Paulo", "Reykjavík", "Malmö",     "Düsseldorf", "Tromsø",   "Genève",
    "London",    "Paris",     "Madrid",    "Berlin",    "Oslo",      "Lisboa",    "Istanbul",
    "New York",  "Chicago",   "Córdoba",   "León",      "Nürnberg",  "Linköping", "Ålesund",
};

// xorshift64*: small, fast and the same everywhere.
struct Random {
    // Must not be zero: the shifts and xors would then give zero for ever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        // The multiplication shapes only the result, not the state, and the upper 32 bits of the
        // product are returned.
        return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Gives 0 to n - 1; n must not be 0.
    uint32_t below(uint32_t n) { return next() % n; }
};

// UTF-8 (the source's) to code page 850 bytes (the table's).
std::string ToCp850(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
        char32_t c = *p++;
        if (c >= 0xC0) {
            int more = c >= 0xE0 ? 2 : 1;
            c &= more == 2 ? 0x0F : 0x1F;
            // The ending zero is not a continuation byte, so a sequence cut short cannot carry p
            // past the end of the text.
            for (int i = 0; i < more && (*p & 0xC0) == 0x80; i++) c = (c << 6) | (*p++ & 0x3F);
        }
        // ASCII is the same in both encodings and skips the search; -1 means not found yet.
        int byte = c < 0x80 ? static_cast<int>(c) : -1;
        for (int b = 0; b < 128 && byte < 0; b++) {
            if (tryit::tables::kCp850[b] == c) byte = 0x80 + b;
        }
        if (byte < 0) {
            std::fprintf(stderr, "sample_writer: '%s' has a letter outside code page 850\n", utf8);
            std::exit(1);
        }
        out += static_cast<char>(byte);
    }
    return out;
}

template <size_t N>
std::vector<std::string> Encoded(const char* const (&list)[N]) {
    std::vector<std::string> out;
    for (const char* text : list) out.push_back(ToCp850(text));
    return out;
}

// Returns eight digits, the width of SINCE. February stops at 28, so the date exists in every
// year. Draws of 39, 1 and 27 give 2024, month 2 and day 28: 20240228. Each draw has a statement
// of its own, which fixes their order.
std::string DateText(Random& random) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 1985 + static_cast<int>(random.below(40));
    int month = 1 + static_cast<int>(random.below(12));
    int day = 1 + static_cast<int>(random.below(static_cast<uint32_t>(kDays[month - 1])));
    char text[40];  // room for any int, as the compiler counts
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

struct Columns {
    int last, first, city, custno, balance, since, active;
};

bool AddFields(DBFHandle dbf, Columns& c) {
    // DBFAddField returns the new field's index, or -1 on failure; all seven are checked together
    // at the end.
    c.last = DBFAddField(dbf, "LAST", FTString, 20, 0);
    c.first = DBFAddField(dbf, "FIRST", FTString, 15, 0);
    c.city = DBFAddField(dbf, "CITY", FTString, 20, 0);
    c.custno = DBFAddField(dbf, "CUSTNO", FTInteger, 6, 0);
    c.balance = DBFAddField(dbf, "BALANCE", FTDouble, 10, 2);
    c.since = DBFAddField(dbf, "SINCE", FTDate, 8, 0);
    c.active = DBFAddField(dbf, "ACTIVE", FTLogical, 1, 0);
    return c.last >= 0 && c.first >= 0 && c.city >= 0 && c.custno >= 0 && c.balance >= 0 && c.since >= 0 &&
           c.active >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sample_writer OUT.dbf [COUNT]\n");
        return 2;
    }
    // Text without a leading number gives 0, which the range check refuses.
    long count = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 3000;
    if (count < 1 || count > 1000000) {
        std::fprintf(stderr, "sample_writer: COUNT must be from 1 to 1000000\n");
        return 2;
    }
    // Converted before the file is created, so a letter outside the page ends the program without
    // touching OUT.dbf.
    std::vector<std::string> lasts = Encoded(kLastNames), firsts = Encoded(kFirstNames), cities = Encoded(kCities);

    // "LDID/2" makes shapelib write language driver 0x02, code page 850, in the header.
    DBFHandle dbf = DBFCreateEx(argv[1], "LDID/2");
    Columns c{};
    // The test for null comes first, so AddFields() never gets a null handle.
    if (dbf == nullptr || !AddFields(dbf, c)) {
        std::fprintf(stderr, "sample_writer: cannot create %s\n", argv[1]);
        return 1;
    }
    DBFSetLastModifiedDate(dbf, 124, 1, 1);  // a fixed date keeps the bytes the same
    Random random;
    bool ok = true;
    for (int record = 0; record < count && ok; record++) {
        // Whole cents from -1000000 to 4999999, so -10000.00 to 49999.99, at most nine characters
        // in a column of ten.
        int balanceCents = static_cast<int>(random.below(6000000)) - 1000000;
        std::string since = DateText(random);
        // && runs left to right, so the draws keep one order: balance, date, last name, first
        // name, city, active. Moving one changes the file's bytes. The first failed write skips
        // the rest and ends the loop.
        ok = DBFWriteStringAttribute(dbf, record, c.last, lasts[random.below(static_cast<uint32_t>(lasts.size()))].c_str()) &&
             DBFWriteStringAttribute(dbf, record, c.first, firsts[random.below(static_cast<uint32_t>(firsts.size()))].c_str()) &&
             DBFWriteStringAttribute(dbf, record, c.city, cities[random.below(static_cast<uint32_t>(cities.size()))].c_str()) &&
             DBFWriteIntegerAttribute(dbf, record, c.custno, 100000 + record % 900000) &&
             DBFWriteDoubleAttribute(dbf, record, c.balance, balanceCents / 100.0) &&
             DBFWriteAttributeDirectly(dbf, record, c.since, since.data()) &&
             DBFWriteLogicalAttribute(dbf, record, c.active, random.below(5) != 0 ? 'T' : 'F');
    }
    // Closed before ok is looked at, so the file is closed after a failed write too.
    DBFClose(dbf);
    if (!ok) {
        std::fprintf(stderr, "sample_writer: writing %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}

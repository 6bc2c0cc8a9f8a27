// The table reader fed raw bytes: the header check must stop whatever shapelib would
// read past, and a table that passes must read every value without a fault, each as the
// host has such values: numbers finite, dates a YYYYMMDD of digits or empty.
#include "workarea/table.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One file per process, rewritten on every run and removed at exit.
std::string inputPath;

void RemoveInput() { std::remove(inputPath.c_str()); }

const std::string& InputPath() {
    if (inputPath.empty()) {
        char pattern[] = "/tmp/vela-table-fuzz-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        inputPath = pattern;
        std::atexit(RemoveInput);
    }
    return inputPath;
}

volatile size_t sink;  // keeps the reads from being optimised away

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHostValue(const vhost::Value& v) {
    switch (v.kind) {
    case vhost::Value::kNumber: return std::isfinite(v.number);
    case vhost::Value::kDate:
        return v.text == "        " || (v.text.size() == 8 && std::all_of(v.text.begin(), v.text.end(), IsDigit));
    default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = InputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    std::string error;
    std::unique_ptr<tryit::Table> table = tryit::Table::Open(path, error);
    if (!table) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    size_t total = table->alias().size();
    int fields = static_cast<int>(table->fields().size());
    // Record count + 1 reads the blank record at end of file.
    for (int record = 1; record <= table->recordCount() + 1; record++) {
        total += table->deleted(record) ? 1 : 0;
        for (int field = 0; field < fields; field++) {
            vhost::Value value = table->value(record, field);
            if (!IsHostValue(value)) std::abort();
            std::string shown = table->shown(record, field);
            if (static_cast<int>(shown.size()) != table->fields()[static_cast<size_t>(field)].width) std::abort();
            total += value.text.size() + shown.size();
        }
    }
    sink = total;
    return 0;
}

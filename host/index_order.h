// An index order as the host keeps one: the key of every record, and the record numbers
// sorted by key (equal keys in record order). It is built once; a seek is a binary search.
// The emulated host's own key list and the try-it program's tables both seek through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vhost {

class IndexOrder {
public:
    IndexOrder() = default;
    // Record i + 1 has keys[i].
    explicit IndexOrder(std::vector<std::string> keys);

    int size() const { return static_cast<int>(order_.size()); }
    bool empty() const { return order_.empty(); }
    // The record at a position of the order (0 .. size() - 1), and back.
    int recordAt(int position) const { return order_[static_cast<size_t>(position)]; }
    int positionOf(int record) const;   // -1 for a record outside the table
    const std::string& keyOf(int record) const { return keys_[static_cast<size_t>(record - 1)]; }

    // The host's seek with SET EXACT OFF: the first key in order that starts with
    // `sought`; with `exact` the key must equal it (trailing blanks aside). Not found:
    // the next higher key when `nearOn`, else end of file (record size() + 1).
    struct Seek {
        bool found;
        int record;
    };
    Seek seek(std::string_view sought, bool nearOn, bool exact) const;

private:
    std::vector<int32_t>::const_iterator lowerBound(std::string_view text) const;
    int exactMatch(std::string_view sought) const;  // its record, 0 when none

    std::vector<std::string> keys_;
    std::vector<int32_t> order_;      // record numbers in key order
    std::vector<int32_t> positions_;  // position in order_ of record i + 1
};

}  // namespace vhost

#include "index_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vhost {

namespace {

// Byte order, as the host compares index keys: unsigned characters (memcmp's order).
int Compare(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    if (int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n); c != 0) return c;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

IndexOrder::IndexOrder(std::vector<std::string> keys) : keys_(std::move(keys)) {
    order_.resize(keys_.size());
    std::iota(order_.begin(), order_.end(), 1);
    std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
        return Compare(keys_[static_cast<size_t>(a - 1)], keys_[static_cast<size_t>(b - 1)]) < 0;
    });
    positions_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); i++) positions_[static_cast<size_t>(order_[i] - 1)] = static_cast<int32_t>(i);
}

int IndexOrder::positionOf(int record) const {
    if (record < 1 || record > size()) return -1;
    return positions_[static_cast<size_t>(record - 1)];
}

IndexOrder::Seek IndexOrder::seek(std::string_view sought, bool nearOn, bool exact) const {
    // The first position whose key is not below the sought text: every key that starts
    // with it sorts from there on, the first of equal keys first (the sort is stable).
    auto first = lowerBound(sought);
    if (exact) {
        if (int record = exactMatch(sought); record != 0) return {true, record};
    } else if (first != order_.end()) {
        std::string_view key = keys_[static_cast<size_t>(*first - 1)];
        if (key.size() >= sought.size() && key.compare(0, sought.size(), sought) == 0) return {true, *first};
    }
    // Not found: NEAR stops at the next higher key, the first one above the text.
    if (nearOn && first != order_.end()) return {false, *first};
    return {false, size() + 1};
}

std::vector<int32_t>::const_iterator IndexOrder::lowerBound(std::string_view text) const {
    return std::partition_point(order_.begin(), order_.end(), [&](int32_t record) {
        return Compare(keys_[static_cast<size_t>(record - 1)], text) < 0;
    });
}

int IndexOrder::exactMatch(std::string_view sought) const {
    // The keys equal to the sought text but for trailing blanks are the text followed by
    // 0, 1, 2 ... blanks. They need not sit together: a key with a byte below the blank
    // after the text sorts between them. So look for each length in turn, up to the
    // first length that no key starts with.
    std::string padded(TrimRight(sought));
    size_t trimmed = padded.size();
    for (;;) {
        auto at = lowerBound(padded);
        if (at == order_.end()) return 0;
        std::string_view key = keys_[static_cast<size_t>(*at - 1)];
        if (key.size() < padded.size() || key.compare(0, padded.size(), padded) != 0) return 0;
        if (TrimRight(key).size() == trimmed) return *at;
        padded += ' ';
    }
}

}  // namespace vhost

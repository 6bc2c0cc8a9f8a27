/*
 * Keeps one table, its orders by upper-cased tag and a record pointer counted from 1, with end of
 * file one past the last record. While an order is current, movement goes through its positions,
 * counted from 0, instead of record numbers. Stepping only computes a record and leaves the
 * pointer where it is.
 */
#include "table_area.h"

#include "names.h"

#include <algorithm>

namespace tryit {

bool TableArea::use(const std::string& path, std::string& error) {
    // Opened before anything is let go, so a failure leaves the old table, orders and pointer as
    // they were.
    std::unique_ptr<Table> table = Table::Open(path, error);
    if (!table) return false;
    // Points into orders_, so it is dropped before the map is cleared.
    current_ = nullptr;
    orders_.clear();
    table_ = std::move(table);
    recno_ = 1;
    found_ = false;
    return true;
}

void TableArea::indexOn(const std::string& tag, const std::function<std::string(int record)>& keyOf) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(reccount()));
    for (int record = 1; record <= reccount(); record++) keys.push_back(keyOf(record));
    // Map entries keep their address as others are added, so current_ stays valid; a tag already
    // there is overwritten in place.
    vhost::IndexOrder& order = orders_[vhost::NameUpper(tag)];
    order = vhost::IndexOrder(std::move(keys));
    current_ = &order;
    goTop();  // as the host leaves a new index: on its first record
}

bool TableArea::setOrder(const std::string& tag) {
    if (tag.empty() || tag == "0") {
        current_ = nullptr;
        return true;
    }
    auto it = orders_.find(vhost::NameUpper(tag));
    if (it == orders_.end()) return false;
    current_ = &it->second;
    return true;
}

bool TableArea::seek(const std::string& key, bool nearOn, bool exact) {
    if (current_ == nullptr) {
        recno_ = reccount() + 1;
        found_ = false;
        return false;
    }
    vhost::IndexOrder::Seek result = current_->seek(key, nearOn, exact);
    recno_ = result.record;
    found_ = result.found;
    return found_;
}

void TableArea::goTop() { recno_ = first(); }

int TableArea::step(int record, int steps) const {
    int n = reccount();
    if (n == 0) return 1;  // end of file is all there is
    // Summed as long long so that a large step cannot overflow before the clamp: with 10 records,
    // 11 and -1 give 10, and 9 and 5 also give 10.
    if (current_ == nullptr) return static_cast<int>(std::clamp<long long>(static_cast<long long>(record) + steps, 1, n));
    // End of file sits after the last position of the order.
    int position = record >= 1 && record <= n ? current_->positionOf(record) : n;
    return current_->recordAt(static_cast<int>(std::clamp<long long>(static_cast<long long>(position) + steps, 0, n - 1)));
}

int TableArea::first() const {
    if (reccount() == 0) return 1;
    return current_ != nullptr ? current_->recordAt(0) : 1;
}

int TableArea::last() const {
    int n = reccount();
    if (n == 0) return 1;
    return current_ != nullptr ? current_->recordAt(n - 1) : n;
}

}  // namespace tryit

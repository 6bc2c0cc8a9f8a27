// The work area of the try-it program: the open table, its index orders built by
// INDEX ON, the current order and the record pointer. The host's record services and
// the BROWSE both go through it.
#pragma once

#include "index_order.h"
#include "table.h"
#include "work_area.h"  // the emulated host's

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tryit {

class TableArea : public vhost::WorkArea {
public:
    // Opens a table (replacing the one open); false and a message when it cannot.
    bool use(const std::string& path, std::string& error);
    bool open() const { return table_ != nullptr; }
    Table& table() { return *table_; }
    const Table& table() const { return *table_; }

    // Builds an order once from each record's key and makes it the current one.
    void indexOn(const std::string& tag, const std::function<std::string(int record)>& keyOf);
    bool setOrder(const std::string& tag);   // "" or 0: record order; false for an unknown tag
    const vhost::IndexOrder* order() const { return current_; }

    int recno() const override { return recno_; }
    void go(int record) override { recno_ = record; }
    int reccount() const override { return table_ ? table_->recordCount() : 0; }
    bool seek(const std::string& key, bool nearOn, bool exact) override;  // no order: not found
    bool eof() const { return recno_ > reccount(); }
    bool found() const { return found_; }    // the last seek's result
    void goTop();                             // the first record of the current order

    // Moves in the current order (record order without one): the record `steps` away
    // from `record`, kept within the table.
    int step(int record, int steps) const;
    int first() const;
    int last() const;

private:
    std::unique_ptr<Table> table_;
    std::map<std::string, vhost::IndexOrder> orders_;
    const vhost::IndexOrder* current_ = nullptr;
    int recno_ = 1;
    bool found_ = false;
};

}  // namespace tryit

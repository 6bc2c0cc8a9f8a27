// The work area as the host's record services see it: a record pointer over records
// 1..n and a seek in the current index. The emulated host keeps a list of key texts of
// its own; a program that opens real tables attaches its work area instead.
#pragma once

#include "index_order.h"

#include <string>
#include <vector>

namespace vhost {

class WorkArea {
public:
    virtual ~WorkArea() = default;
    virtual int recno() const = 0;
    virtual void go(int record) = 0;     // record count + 1 is end of file
    virtual int reccount() const = 0;
    // Seeks `key` in the current index and moves the pointer; gives whether it was found.
    virtual bool seek(const std::string& key, bool nearOn, bool exact) = 0;
};

// Records 1..n whose index keys are the given texts, the pointer on record 1.
class KeyListArea : public WorkArea {
public:
    void use(std::vector<std::string> keys) {
        order_ = IndexOrder(std::move(keys));
        recno_ = 1;
    }
    int recno() const override { return recno_; }
    void go(int record) override { recno_ = record; }
    int reccount() const override { return order_.size(); }
    bool seek(const std::string& key, bool nearOn, bool exact) override {
        IndexOrder::Seek result = order_.seek(key, nearOn, exact);
        recno_ = result.record;
        return result.found;
    }
    // "" at end of file.
    std::string currentKey() const {
        return recno_ < 1 || recno_ > reccount() ? "" : order_.keyOf(recno_);
    }

private:
    IndexOrder order_;
    int recno_ = 1;
};

}  // namespace vhost

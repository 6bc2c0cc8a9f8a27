// The bench every test stands on: a fresh emulated host with the module loaded and
// initialised, and after the test the check that the library left no block behind.
#pragma once

#include "emulated_host.h"

#include <gtest/gtest.h>

#include <memory>

class HostTest : public ::testing::Test {
protected:
    explicit HostTest(vhost::HostOptions options = {}) : options_(options) {}

    void SetUp() override { host = std::make_unique<vhost::Host>(options_); }

    // After VELACANC nothing of the library's may stay in the HandleTable: neither its
    // own blocks nor the copies the host loaded for it.
    void TearDown() override {
        if (host == nullptr) return;
        if (host->table() != nullptr) {
            host->faults.clear();
            host->onService = nullptr;
            host->call("VELACANC");
            EXPECT_EQ(host->libraryBlocks(), 0) << "the library left blocks of its own";
            EXPECT_EQ(host->copyBlocks(), 0) << "the library left loaded copies unfreed";
        }
        host.reset();
    }

    vhost::Outcome call(const std::string& name, const std::vector<vhost::Arg>& args = {}) {
        return host->call(name, args);
    }

    std::unique_ptr<vhost::Host> host;
    vhost::HostOptions options_;
};

using vhost::Arg;
using vhost::Value;

// The bench of the program tests: a session with the module and the batch frontend
// writing into a string, a temporary folder, small tables written there through
// shapelib, and host programs run on the session as vela-host runs them.
#pragma once

#include "batch.h"
#include "program/interpreter.h"
#include "program/parser.h"
#include "program/source_text.h"
#include "session.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class ProgramBench : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vela-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        session = std::make_unique<tryit::Session>(frontend, vhost::DefaultModulePath());
        frontend.attach(*session);
        interpreter = std::make_unique<tryit::program::Interpreter>(*session, dir + "/test.prg");
    }
    void TearDown() override {
        interpreter.reset();
        session.reset();
        std::filesystem::remove_all(dir);
    }

    // A table NAME.dbf in the folder: a character field LAST (10) and a numeric N (5),
    // one record per entry, in this order.
    std::string Table(const std::string& name, const std::vector<std::pair<std::string, int>>& rows) {
        std::string file = dir + "/" + name + ".dbf";
        DBFHandle dbf = DBFCreate(file.c_str());
        EXPECT_NE(dbf, nullptr);
        EXPECT_EQ(DBFAddField(dbf, "LAST", FTString, 10, 0), 0);
        EXPECT_EQ(DBFAddField(dbf, "N", FTInteger, 5, 0), 1);
        for (size_t i = 0; i < rows.size(); i++) {
            int record = static_cast<int>(i);
            EXPECT_TRUE(DBFWriteStringAttribute(dbf, record, 0, rows[i].first.c_str()));
            EXPECT_TRUE(DBFWriteIntegerAttribute(dbf, record, 1, rows[i].second));
        }
        DBFClose(dbf);
        return file;
    }

    // Runs program text, read as vela-host reads a program file; gives what it printed,
    // errors included. `errors` counts the errors this run showed.
    std::string Run(const std::string& source) {
        out.str("");
        int before = session->errorsReported();
        tryit::program::Program program = tryit::program::ReadProgram(source);
        interpreter->run(program);
        errors = session->errorsReported() - before;
        return out.str();
    }

    std::ostringstream out;
    tryit::BatchFrontend frontend{out};
    std::unique_ptr<tryit::Session> session;
    std::unique_ptr<tryit::program::Interpreter> interpreter;
    std::string dir;
    int errors = 0;
};

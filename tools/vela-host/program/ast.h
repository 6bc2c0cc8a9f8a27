// A host program as the parser leaves it: plain records of statements and expressions.
// The whole program is parsed before anything runs, so every statement here is one the
// interpreter knows how to run. An expression tree is shallow whatever its size: a chain
// of + is one node with all its terms and the parser refuses nesting deeper than the
// host allows, so walking a tree (evaluating, binding, copying, destroying) recurses
// only that deep.
#pragma once

#include "session.h"

#include <string>
#include <vector>

namespace tryit::program {

struct Expr {
    enum Kind {
        kText,       // a text literal: `text`
        kNumber,     // a number literal: `number`, `decimals`, `integer`
        kLogical,    // .T. or .F.: `logical`
        kName,       // a field or a memory variable: `name`
        kCall,       // name(args): an array element, a built-in or a library function
        kReference,  // @name, an argument passed by reference: `name`
        kAdd,        // args[0] + args[1] + ...: the whole chain, evaluated from the left
        kNegate,     // -args[0]
    } kind = kText;
    std::string text;
    std::string name;        // upper case
    double number = 0;
    int decimals = 0;        // digits after the decimal point as written
    bool integer = false;    // written without a decimal point: passed as an integer
    bool logical = false;
    bool utf8 = false;       // a text literal of a program read as UTF-8 (see source_text.h)
    std::vector<Expr> args;

    // A name bound to a field of one table (INDEX ON compiles its key once).
    const void* boundTable = nullptr;
    int boundField = -1;
};

// One array of a DIMENSION statement.
struct Dimension {
    std::string name;
    Expr rows;
    Expr columns;            // absent (kind kLogical, unused) for one dimension
    bool twoDimensional = false;
};

struct Statement {
    enum Kind {
        kSetLibrary,   // SET LIBRARY TO [name]
        kUse,          // USE name
        kIndexOn,      // INDEX ON values[0] TAG name
        kSetOrder,     // SET ORDER TO [name]
        kGo,           // GO values[0]
        kGoTop,        // GO TOP
        kSetting,      // SET name ON|OFF
        kAssign,       // name[(subscripts)] = values[0]; STORE values[0] TO names
        kDimension,    // DIMENSION dimensions
        kRelease,      // RELEASE names
        kEvaluate,     // = values[0]
        kPrint,        // ? values
        kBrowse,       // BROWSE [TITLE values[0]]
        kKeyboard,     // KEYBOARD values[0] (the text literal): keys
    } kind = kEvaluate;
    int line = 0;
    std::string name;
    bool on = false;
    std::vector<Expr> subscripts;
    std::vector<Expr> values;
    std::vector<Dimension> dimensions;
    std::vector<std::string> names;
    std::vector<BufferedKey> keys;
};

struct Program {
    std::vector<Statement> statements;
};

}  // namespace tryit::program

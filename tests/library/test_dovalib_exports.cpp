// What libdovalib.so exports: exactly the 69 functions of the export table and no other symbol
// (no template instances, no type information).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "dovalib.h"

namespace {

struct DynamicSymbols {
    bool ran = false;
    std::set<std::string> functions;  // names of the defined text symbols, without parameters
    std::set<std::string> others;     // every other defined symbol, whole nm line
};

// The defined dynamic symbols of the library as `nm -DC --defined-only` lists them:
// "<address> <type> <demangled name>".
DynamicSymbols definedSymbols(const std::string& library)
{
    DynamicSymbols symbols;
    const std::string command = "nm -DC --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return symbols;
    std::string output;
    char chunk[4096];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, n);
    symbols.ran = pclose(pipe) == 0;

    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const size_t typeAt = line.find(' ');
        if (typeAt == std::string::npos || typeAt + 3 > line.size())
            continue;
        const char type = line[typeAt + 1];
        std::string name = line.substr(typeAt + 3);
        if (type != 'T') {
            symbols.others.insert(line);
            continue;
        }
        // "NoSpc[abi:cxx11](std::basic_string_view<...>)" -> "NoSpc"
        name = name.substr(0, name.find_first_of("[("));
        symbols.functions.insert(name);
    }
    return symbols;
}

}  // namespace

TEST(DovalibExports, TableHasSixtyNineNamesInOrdinalOrder)
{
    std::set<std::string> names;
    int ordinal = 0;
    for (const DovalibExport& e : kDovalibExports) {
        EXPECT_EQ(e.ordinal, ++ordinal) << e.name;
        names.insert(e.name);
    }
    EXPECT_EQ(names.size(), 69u);
}

TEST(DovalibExports, LibraryExportsExactlyTheTable)
{
    const DynamicSymbols symbols = definedSymbols(DOVALIB_FILE);
    ASSERT_TRUE(symbols.ran) << "nm failed on " << DOVALIB_FILE;

    std::set<std::string> expected;
    for (const DovalibExport& e : kDovalibExports)
        expected.insert(e.name);

    for (const std::string& name : symbols.functions)
        EXPECT_TRUE(expected.count(name)) << "exported but not in the table: " << name;
    for (const std::string& name : expected)
        EXPECT_TRUE(symbols.functions.count(name)) << "not exported: " << name;
    for (const std::string& line : symbols.others)
        ADD_FAILURE() << "exported symbol that is no function: " << line;
}

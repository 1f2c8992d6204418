// The standard tables committed under tests/data/: plain TSV, one header
// line, fields split on TAB only (a field may be a lone quote or backslash).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zvtest {

// The rows of tests/data/<name> after its header, each split into fields;
// blank lines are passed over. header, where given, receives the header's
// fields. A table that cannot be opened fails the test.
inline std::vector<std::vector<std::string>> ReadStandardTable(const std::string& name,
                                                               std::vector<std::string>* header = nullptr)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/data/" + name);
    EXPECT_TRUE(in.good()) << name;
    auto split = [](const std::string& line) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) fields.push_back(cell);
        return fields;
    };
    std::vector<std::vector<std::string>> rows;
    std::string line;
    if (std::getline(in, line) && header) *header = split(line);
    while (std::getline(in, line))
        if (!line.empty()) rows.push_back(split(line));
    return rows;
}

}  // namespace zvtest

// The standard tables committed under tests/data/: plain TSV, one header
// line, fields split on TAB only (a field may be a lone quote or backslash).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zvtest {

// The rows of tests/data/<name> after its header, each split into fields.
inline std::vector<std::vector<std::string>> ReadStandardTable(const std::string& name)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/data/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace zvtest

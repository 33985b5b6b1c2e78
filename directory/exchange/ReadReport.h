#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace exchange {

// What a reader made of a file, for the summary at the end of an import: what it left out and what it refused,
// by name and line, so that nothing vanishes without a word.
struct ReadReport {
    // Contacts handed out.
    std::size_t contacts = 0;
    // Values no field keeps, by property or column name: how many were left out.
    std::map<std::string, std::size_t> ignored;
    // Why cards or rows were refused, "line N: ...", the first kKeptRefusals of them; refusedCount counts all.
    std::vector<std::string> refusals;
    std::size_t refusedCount = 0;

    static constexpr std::size_t kKeptRefusals = 20;

    void Refuse(std::size_t line, const std::string& why);
    void Ignore(const std::string& name) { ++ignored[name]; }
};

} // namespace exchange

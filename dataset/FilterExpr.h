#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

// Where a filter reads a record's values from: the text form of field `field` (Field::Text), built in
// `scratch` when it is not stored as text.
class FilterValues {
public:
    virtual std::string_view Text(int field, std::string& scratch) const = 0;

protected:
    ~FilterValues() = default;
};

// A filter text parsed once into a tree and then evaluated per record:
//   expr       := term { OR term }
//   term       := factor { AND factor }
//   factor     := '(' expr ')' | comparison
//   comparison := field-name [blanks] '=' [blanks] literal
//   literal    := a text in single quotes, '' standing for one quote inside it
// AND and OR are taken in any letter case; blanks may surround every part. A literal of two or more
// characters whose last one is '*' matches the values that begin with the characters before it; any other
// literal matches an equal value only. Values compare case-sensitively. An empty (or blank) text lets every
// record through.
class FilterExpr {
public:
    // Field names compare without regard to ASCII case. Raises EFilterError naming what is wrong and where.
    FilterExpr(std::string_view text, const std::vector<std::string>& fieldNames);
    ~FilterExpr();
    FilterExpr(FilterExpr&&) noexcept;
    FilterExpr& operator=(FilterExpr&&) noexcept;

    bool Matches(const FilterValues& values) const;

    struct Node; // the tree's parts, defined where the parser builds them

private:
    bool Eval(int node, const FilterValues& values, std::string& scratch) const;

    std::vector<Node> nodes_; // children before their parent; the root last
};

} // namespace dataset

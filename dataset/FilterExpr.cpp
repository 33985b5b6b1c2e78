/*
 * Turns a filter text into a flat vector of nodes by recursive descent and evaluates those nodes
 * against one record's values. The constructor runs the parser, which appends each node after its
 * children, so the root is the last node and Matches starts there. OR binds more loosely than AND
 * because ParseExpr joins the terms that ParseTerm has already joined from factors. A fault throws
 * EFilterError out of the constructor, so no partly parsed expression comes into being.
 */
#include "dataset/FilterExpr.h"
#include "dataset/CaseFold.h"
#include "dataset/DataSetError.h"
#include "platform/Utf8.h"

namespace dataset {

struct FilterExpr::Node {
    enum class Kind { And, Or, Equal, Prefix } kind;
    // Indexes into the node vector, which stay valid when it grows, as pointers would not.
    std::vector<int> children; // And, Or
    int field = -1;            // Equal, Prefix
    std::string literal;       // Equal, Prefix (without the '*')
};

namespace {

// Bounds the recursion of both parsing and Eval: 100 open parentheses are accepted, the 101st
// raises.
constexpr int kMaxNesting = 100;

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Parser {
public:
    using Node = FilterExpr::Node;

    Parser(std::string_view text, const std::vector<std::string>& names, std::vector<Node>& nodes)
        : text_(text), names_(names), nodes_(nodes) {}

    void ParseAll() {
        SkipBlanks();
        // A blank text adds no node, which Matches takes as letting every record through.
        if (AtEnd())
            return;
        ParseExpr(0);
        if (!AtEnd())
            Fail(text_[pos_] == ')' ? "Unexpected closing parenthesis" : "AND or OR expected", pos_);
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Each parsing step leaves pos_ past trailing blanks, so the next one can test the character
    // at pos_ directly.
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[pos_]))
            ++pos_;
    }

    // Positions count characters, as the user sees them in the search string.
    int PositionOf(std::size_t at) const {
        // With one two-byte letter before it, a fault at byte offset 5 has four characters in
        // front and is reported at position 5.
        return static_cast<int>(platform::Utf8Length(text_.substr(0, at)) + 1);
    }

    [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
        throw EFilterError(what + " at position " + std::to_string(PositionOf(at)), PositionOf(at));
    }

    // Takes the keyword when it stands next, as a word of its own.
    bool Take(std::string_view keyword) {
        const std::size_t end = pos_ + keyword.size();
        if (end > text_.size() || !SameName(text_.substr(pos_, keyword.size()), keyword))
            return false;
        // Keeps a longer word such as ANDY from being read as AND, while "AND(" still passes.
        if (end < text_.size() && IsNameChar(text_[end]))
            return false;
        pos_ = end;
        SkipBlanks();
        return true;
    }

    int Add(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size() - 1);
    }

    // A chain of `keyword`-joined operands as one node, so that evaluating a long chain needs no deep
    // recursion.
    template <typename Operand> int ParseChain(Node::Kind kind, std::string_view keyword, Operand operand) {
        // A lone operand is returned as it is, so no And or Or node ever has a single child.
        const int first = operand();
        if (!Take(keyword))
            return first;
        // Built aside and added last, since parsing the operands appends to nodes_ and may move
        // its elements. For A = '1' OR B = '2' AND C = 'x*' the comparisons become nodes 0, 1 and
        // 2, the And of 1 and 2 becomes node 3, and the Or of 0 and 3 becomes node 4, the root.
        Node chain{kind, {first}, -1, {}};
        do
            chain.children.push_back(operand());
        while (Take(keyword));
        return Add(std::move(chain));
    }

    int ParseExpr(int nesting) {
        return ParseChain(Node::Kind::Or, "OR", [&] { return ParseTerm(nesting); });
    }

    int ParseTerm(int nesting) {
        return ParseChain(Node::Kind::And, "AND", [&] { return ParseFactor(nesting); });
    }

    int ParseFactor(int nesting) {
        if (AtEnd() || text_[pos_] != '(')
            return ParseComparison();
        if (nesting >= kMaxNesting)
            Fail("Too many nested parentheses", pos_);
        ++pos_;
        SkipBlanks();
        // Parentheses leave no node of their own; they only decide which operands are joined
        // first.
        const int inner = ParseExpr(nesting + 1);
        if (AtEnd() || text_[pos_] != ')')
            Fail("Missing closing parenthesis", pos_);
        ++pos_;
        SkipBlanks();
        return inner;
    }

    int ParseComparison() {
        const std::size_t nameAt = pos_;
        while (!AtEnd() && IsNameChar(text_[pos_]))
            ++pos_;
        if (pos_ == nameAt)
            Fail("Field name expected", nameAt);
        const std::string_view name = text_.substr(nameAt, pos_ - nameAt);
        int field = -1;
        // The position in names_ becomes the field number later passed to values.Text, so the
        // names must be in the order the values use.
        for (std::size_t i = 0; i < names_.size() && field < 0; ++i)
            if (SameName(names_[i], name))
                field = static_cast<int>(i);
        if (field < 0)
            throw EFilterError("Field '" + std::string(name) + "' not found", PositionOf(nameAt));
        SkipBlanks();
        if (AtEnd() || text_[pos_] != '=')
            Fail("'=' expected after field '" + std::string(name) + "'", pos_);
        ++pos_;
        SkipBlanks();
        std::string literal = ParseLiteral();
        SkipBlanks();
        // 'ab*' becomes a Prefix of "ab", but '*' alone stays an Equal that matches a single
        // asterisk, so a Prefix literal is never empty.
        const bool prefix = literal.size() >= 2 && literal.back() == '*';
        if (prefix)
            literal.pop_back();
        return Add({prefix ? Node::Kind::Prefix : Node::Kind::Equal, {}, field, std::move(literal)});
    }

    std::string ParseLiteral() {
        if (AtEnd() || text_[pos_] != '\'')
            Fail("Quoted text expected", pos_);
        const std::size_t quoteAt = pos_++;
        std::string literal;
        for (;;) {
            // Reports the opening quote, as the end of the text would say little about which
            // literal is unclosed.
            if (AtEnd())
                Fail("Missing closing quote for the text", quoteAt);
            const char c = text_[pos_++];
            if (c != '\'') {
                literal += c;
            } else if (!AtEnd() && text_[pos_] == '\'') {
                // Two quotes in a row stand for one: 'it''s' gives it's. Going byte by byte is
                // sound in UTF-8, where no byte of a multi-byte character equals a quote.
                literal += '\'';
                ++pos_;
            } else {
                return literal;
            }
        }
    }

    std::string_view text_;
    const std::vector<std::string>& names_;
    std::vector<Node>& nodes_;
    std::size_t pos_ = 0;
};

} // namespace

FilterExpr::FilterExpr(std::string_view text, const std::vector<std::string>& fieldNames) {
    Parser(text, fieldNames, nodes_).ParseAll();
}

// Defaulted here, where Node is a complete type, as destroying or moving the node vector may need.
FilterExpr::~FilterExpr() = default;
FilterExpr::FilterExpr(FilterExpr&&) noexcept = default;
FilterExpr& FilterExpr::operator=(FilterExpr&&) noexcept = default;

bool FilterExpr::Matches(const FilterValues& values) const {
    if (nodes_.empty())
        return true;
    std::string scratch;
    return Eval(static_cast<int>(nodes_.size() - 1), values, scratch);
}

// Stops at the first child that settles the result. The scratch string is shared by the whole
// evaluation, so each text is compared before the next values.Text call may overwrite it.
bool FilterExpr::Eval(int index, const FilterValues& values, std::string& scratch) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    switch (node.kind) {
    case Node::Kind::And:
        for (int child : node.children)
            if (!Eval(child, values, scratch))
                return false;
        return true;
    case Node::Kind::Or:
        for (int child : node.children)
            if (Eval(child, values, scratch))
                return true;
        return false;
    case Node::Kind::Equal:
        return values.Text(node.field, scratch) == node.literal;
    case Node::Kind::Prefix:
        return values.Text(node.field, scratch).starts_with(node.literal);
    }
    return false;
}

} // namespace dataset

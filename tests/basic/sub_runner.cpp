/*
 * Runs one SUB of a QuickBASIC listing against an in-memory screen. runSub cuts the SUB's lines
 * into statements and the statements into tokens, the parser nests IF and FOR blocks into a tree
 * of nodes, and the machine walks that tree. Expressions stay as tokens and are evaluated anew
 * whenever their node runs, by a recursive descent that moves one shared cursor. Variables live in
 * the machine for a single call, while arrays and the screen belong to the caller and are reached
 * by pointer and reference. A fault therefore leaves on the screen whatever was drawn before it.
 */
#include "sub_runner.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "basic_lines.h"

namespace qb {
namespace {

using basiclines::code;
using basiclines::trimmed;
using basiclines::upper;

// The parser and the machine mostly compare word alone, whatever the kind; value is filled in for
// numbers.
struct Token {
    enum Kind { number, name, text, symbol } kind;
    std::string word;  // a name in capitals without its suffix, or the symbol
    long long value = 0;
};
using Tokens = std::vector<Token>;

// Signs are never part of a number: "-3" gives the symbol "-" and the number 3, which opposite()
// puts together.
Tokens tokens(const std::string& text)
{
    Tokens found;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            ++i;
        } else if (std::isdigit(c)) {
            std::size_t end = i;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            found.push_back({Token::number, {}, std::stoll(text.substr(i, end - i))});
            // The bool adds 1 to skip a type suffix, so "2&" and "2" give the same token.
            i = end + (end < text.size() && (text[end] == '&' || text[end] == '%'));
        } else if (std::isalpha(c)) {
            std::size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
            found.push_back({Token::name, upper(text.substr(i, end - i))});
            // Dropping the suffix makes "x%" and "x" one variable; the suffix sets no type.
            i = end + (end < text.size() && std::string_view("%&!#$").find(text[end]) != std::string_view::npos);
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            found.push_back({Token::text, text.substr(i + 1, end - i - 1)});
            i = end + 1;
        } else {
            // The two-character relations are taken whole, otherwise "<=" would reach relation()
            // as "<" followed by a stray "=".
            const std::string two = text.substr(i, 2);
            const bool pair = two == "<=" || two == ">=" || two == "<>";
            found.push_back({Token::symbol, pair ? two : std::string(1, text[i])});
            i += pair ? 2 : 1;
        }
    }
    return found;
}

// The pieces of `text` between the colons outside strings.
std::vector<std::string> statements(const std::string& text)
{
    std::vector<std::string> parts{""};
    bool inString = false;
    for (char c : text) {
        // A quote flips the state, so the colon in "a : b" between quotes does not split the
        // statement.
        if (c == '"') inString = !inString;
        if (!inString && c == ':') parts.emplace_back();
        else parts.back() += c;
    }
    for (auto& part : parts) part = trimmed(part);
    return parts;
}

// One step of the tree. A simple node keeps a whole statement, a one-line IF included; a blockIf
// without ELSE has an empty otherwise, which runs as nothing.
struct Node {
    enum Kind { simple, blockIf, loop } kind = simple;
    Tokens tokens;                                  // simple: the statement; blockIf: the condition
    std::string variable;                           // loop
    Tokens from, to;                                // loop
    std::vector<std::unique_ptr<Node>> body, otherwise;
};
using Nodes = std::vector<std::unique_ptr<Node>>;

bool isWord(const Tokens& t, std::size_t at, const char* word)
{
    return at < t.size() && t[at].kind == Token::name && t[at].word == word;
}

// Turns the flat list of statements into nested nodes by recursion: each opening statement calls
// block() for its inside, then steps over the closing one. The cursor at_ is shared by all the
// depths.
class Parser {
public:
    explicit Parser(std::vector<Tokens> lines) : lines_(std::move(lines)) {}

    // Statements up to one that starts with a word of `ends` (left unread).
    Nodes block(const std::vector<std::string>& ends)
    {
        Nodes nodes;
        while (at_ < lines_.size()) {
            const Tokens& t = lines_[at_];
            const std::string first = t.empty() ? "" : t[0].word;
            // The closing word stays unread so that the caller can tell ELSE from END before
            // stepping past it.
            if (std::find(ends.begin(), ends.end(), first) != ends.end()) return nodes;
            ++at_;
            auto node = std::make_unique<Node>();
            // THEN as the last token marks the block form. With anything after THEN the IF is a
            // one-line statement, kept whole for Machine::statement.
            if (first == "IF" && t.back().kind == Token::name && t.back().word == "THEN") {
                node->kind = Node::blockIf;
                node->tokens.assign(t.begin() + 1, t.end() - 1);
                node->body = block({"ELSE", "END"});
                if (isWord(lines_.at(at_), 0, "ELSE")) ++at_, node->otherwise = block({"END"});
                ++at_;  // END IF
            } else if (first == "FOR") {
                node->kind = Node::loop;
                node->variable = t.at(1).word;
                const auto to = std::find_if(t.begin(), t.end(), [](const Token& k) { return k.word == "TO"; });
                // The tokens are FOR, the variable and "=", so the start value begins at the
                // fourth. What follows TO is kept to the end of the statement: a STEP there would
                // be left over by value() and throw.
                node->from.assign(t.begin() + 3, to);
                node->to.assign(to + 1, t.end());
                node->body = block({"NEXT"});
                ++at_;
            } else {
                node->tokens = t;
            }
            nodes.push_back(std::move(node));
        }
        throw std::runtime_error("fin de la SUB au milieu d'un bloc");
    }

private:
    std::vector<Tokens> lines_;
    std::size_t at_ = 0;
};

// A name never declared is a SINGLE of value 0, as in QuickBASIC. The array pointer is set for
// array parameters alone; the machine reads through it and does not own it.
struct Variable {
    long long value = 0;
    std::string type = "SINGLE";
    Array* array = nullptr;
};

// Walks the nodes and carries out their statements. Statements and expressions share tokens_ and
// pos_, so whatever starts reading must set both first.
class Machine {
public:
    Machine(Screen& screen) : screen_(screen) {}
    std::map<std::string, Variable> variables;

    // false after EXIT SUB.
    bool run(const Nodes& nodes)
    {
        for (const auto& node : nodes) {
            if (node->kind == Node::blockIf) {
                // A false result is passed up through each enclosing block and loop, which is how
                // EXIT SUB leaves from any depth.
                if (!run(value(node->tokens) != 0 ? node->body : node->otherwise)) return false;
            } else if (node->kind == Node::loop) {
                // The limit is worked out once, before the counter is assigned, so the body cannot
                // move it. A start above the limit skips the body. FOR i = 0 TO 2 runs three times
                // and leaves i at 3; that last step goes through assign() too, so an INTEGER
                // counter with the limit 32767 overflows.
                const long long last = value(node->to);
                for (assign(node->variable, value(node->from)); variables[node->variable].value <= last;
                     assign(node->variable, variables[node->variable].value + 1))
                    if (!run(node->body)) return false;
            } else if (!statement(node->tokens)) {
                return false;
            }
        }
        return true;
    }

    // The range is checked here, when a value is stored, not inside expressions: 20000 + 20000 can
    // be compared freely but throws once assigned to an INTEGER, whose range is -32768 to 32767.
    void assign(const std::string& name, long long v)
    {
        Variable& variable = variables[name];
        const long long most = variable.type == "INTEGER" ? 32767 : variable.type == "LONG" ? 2147483647LL : 1LL << 53;
        if (v > most || v < -most - 1) throw std::runtime_error("Overflow : " + name + " = " + std::to_string(v));
        variable.value = v;
    }

private:
    bool statement(const Tokens& t)
    {
        if (t.empty()) return true;
        const std::string first = t[0].word;
        if (first == "DIM") {
            // Each declaration takes four tokens: name, AS, type and the comma. DIM sets the type
            // and leaves the value as it is.
            for (std::size_t i = 1; i < t.size(); i += 4) {
                if (!isWord(t, i + 1, "AS")) throw std::runtime_error("DIM sans AS");
                variables[t[i].word].type = t.at(i + 2).word;
            }
            return true;
        }
        if (first == "EXIT") return false;
        if (first == "IF") {
            const auto then = std::find_if(t.begin(), t.end(), [](const Token& k) { return k.word == "THEN"; });
            const auto otherwise = std::find_if(then, t.end(), [](const Token& k) { return k.word == "ELSE"; });
            // The chosen branch is run as a statement of its own, and its result is returned, so
            // EXIT SUB after THEN still ends the SUB.
            if (value(Tokens(t.begin() + 1, then)) != 0) return statement(Tokens(then + 1, otherwise));
            return otherwise == t.end() || statement(Tokens(otherwise + 1, t.end()));
        }
        if (first == "PUT") return put(t), true;
        if (first == "PSET") {
            pos_ = 0, tokens_ = &t;
            ++pos_;
            const auto [x, y] = point();
            expect(",");
            const long long c = expression();
            // Checked before the write, because Screen::at does no checking and a column of 640
            // would land on the start of the next row.
            onScreen(x, y, "PSET");
            screen_.at(static_cast<int>(x), static_cast<int>(y)) = static_cast<int>(c & 15);
            ++screen_.psets;
            return true;
        }
        // Scalars alone can be assigned: in "a(0) = 1" the second token is "(", so the statement
        // falls through to the error below.
        if (t.size() > 2 && t[0].kind == Token::name && t[1].word == "=") {
            assign(first, value(Tokens(t.begin() + 2, t.end())));
            return true;
        }
        throw std::runtime_error("instruction inconnue : " + first);
    }

    // Draws the image that starts at the word start of the array: width, height, then the rows,
    // each made of four planes.
    void put(const Tokens& t)
    {
        pos_ = 1, tokens_ = &t;
        const auto [x, y] = point();
        expect(",");
        const Token& name = (*tokens_)[pos_++];
        expect("(");
        const long long start = expression();
        expect(")");
        expect(",");
        const std::string mode = (*tokens_).at(pos_).word;
        const Array& array = *variables.at(name.word).array;
        const int width = element(array, start), height = element(array, start + 1);
        // The whole image is checked before a pixel changes. A width of 11 fits at x = 629, where
        // it ends at 640, and throws at x = 630.
        if (x < 0 || y < 0 || x + width > Screen::kWidth || y + height > Screen::kHeight)
            throw std::runtime_error("Illegal function call : PUT (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        const int bytes = (width + 7) / 8;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                int colour = 0;
                for (int plane = 0; plane < 4; ++plane) {
                    // Byte offset from the image's start, past the 4 bytes of width and height.
                    // For width 11, bytes is 2; row 1, plane 2, column 9 gives 4 + (4 + 2) * 2 + 1
                    // = 17, which is the high byte of word start + 8, bit 0x40.
                    const long long byte = 4 + (4LL * row + plane) * bytes + column / 8;
                    const auto word = static_cast<std::uint16_t>(element(array, start + byte / 2));
                    const unsigned bits = byte % 2 ? word >> 8 : word & 0xFF;
                    if (bits & (0x80u >> (column % 8))) colour |= 1 << plane;
                }
                int& pixel = screen_.at(static_cast<int>(x) + column, static_cast<int>(y) + row);
                if (mode == "PSET") pixel = colour;
                else if (mode == "AND") pixel &= colour;
                else if (mode == "OR") pixel |= colour;
                else throw std::runtime_error("PUT " + mode);
            }
    }

    // Array reads for images and expressions alike pass through here, so a bad index throws
    // instead of reading outside the vector.
    static std::int16_t element(const Array& array, long long at)
    {
        if (at < 0 || at >= static_cast<long long>(array.size()))
            throw std::runtime_error("Subscript out of range : " + std::to_string(at));
        return array[static_cast<std::size_t>(at)];
    }

    void onScreen(long long x, long long y, const char* what) const
    {
        if (x < 0 || y < 0 || x >= Screen::kWidth || y >= Screen::kHeight)
            throw std::runtime_error(std::string(what) + " hors de l'écran : (" + std::to_string(x) + ", " +
                                     std::to_string(y) + ")");
    }

    // Evaluates a complete token list. The old cursor is put back afterwards, and leftover tokens
    // are an error, which catches syntax the descent does not know, such as "/" or an unknown
    // function's parenthesis.
    long long value(const Tokens& t)
    {
        const Tokens* saved = tokens_;
        const std::size_t savedPos = pos_;
        tokens_ = &t, pos_ = 0;
        const long long v = expression();
        if (pos_ != t.size()) throw std::runtime_error("expression mal lue");
        tokens_ = saved, pos_ = savedPos;
        return v;
    }

    bool at(const char* symbol) const { return pos_ < tokens_->size() && (*tokens_)[pos_].word == symbol; }
    void expect(const char* symbol)
    {
        if (!at(symbol)) throw std::runtime_error(std::string("attendu : ") + symbol);
        ++pos_;
    }

    std::pair<long long, long long> point()
    {
        expect("(");
        const long long x = expression();
        expect(",");
        const long long y = expression();
        expect(")");
        return {x, y};
    }

    // From the loosest: OR, AND, NOT, relations, + -, MOD, \, * /, negation, ^.
    long long expression()
    {
        long long v = conjunction();
        while (at("OR")) ++pos_, v |= conjunction();
        return v;
    }
    // Both sides are always evaluated, with no short cut: an element out of range on the right
    // throws even when the left is 0.
    long long conjunction()
    {
        long long v = negation();
        while (at("AND")) ++pos_, v &= negation();
        return v;
    }
    // Looser than the relations, so NOT a = b means NOT (a = b).
    long long negation()
    {
        if (at("NOT")) return ++pos_, ~negation();
        return relation();
    }
    long long relation()
    {
        const long long v = sum();
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (!at(op)) continue;
            ++pos_;
            const long long w = sum();
            const std::string o = op;
            const bool r = o == "=" ? v == w : o == "<>" ? v != w : o == "<=" ? v <= w : o == ">=" ? v >= w : o == "<" ? v < w : v > w;
            // True is -1, all bits set, so the bitwise AND, OR and NOT also serve as logic: ~(-1)
            // is 0.
            return r ? -1 : 0;
        }
        return v;
    }
    long long sum()
    {
        long long v = modulo();
        for (;;) {
            if (at("+")) ++pos_, v += modulo();
            else if (at("-")) ++pos_, v -= modulo();
            else return v;
        }
    }
    // 10 MOD 4 * 2 is 10 MOD 8, that is 2, since the product is read first.
    long long modulo()
    {
        long long v = quotient();
        while (at("MOD")) ++pos_, v %= nonZero(quotient());
        return v;
    }
    long long quotient()
    {
        long long v = product();
        while (at("\\")) ++pos_, v /= nonZero(product());
        return v;
    }
    long long product()
    {
        long long v = opposite();
        while (at("*")) ++pos_, v *= opposite();
        return v;
    }
    // Sits above power(), so -2 ^ 2 is -(2 ^ 2) = -4.
    long long opposite()
    {
        if (at("-")) return ++pos_, -opposite();
        return power();
    }
    long long power()
    {
        long long v = primary();
        // Works from left to right: 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
        while (at("^")) {
            ++pos_;
            const long long e = primary();
            if (e < 0) throw std::runtime_error("puissance négative");
            long long r = 1;
            for (long long i = 0; i < e; ++i) r *= v;
            v = r;
        }
        return v;
    }
    static long long nonZero(long long v)
    {
        if (v == 0) throw std::runtime_error("Division by zero");
        return v;
    }

    long long primary()
    {
        if (pos_ >= tokens_->size()) throw std::runtime_error("expression coupée");
        const Token& t = (*tokens_)[pos_++];
        if (t.kind == Token::number) return t.value;
        if (t.word == "(") {
            const long long v = expression();
            expect(")");
            return v;
        }
        if (t.kind != Token::name) throw std::runtime_error("inattendu : " + t.word);
        if (t.word == "POINT") {
            const auto [x, y] = point();
            onScreen(x, y, "POINT");
            return screen_.at(static_cast<int>(x), static_cast<int>(y));
        }
        // The form is VARSEG(array(index)), hence two parentheses to close. Two parameters bound
        // to the same Array give equal segments. The index is not checked, as nothing is read.
        if (t.word == "VARSEG" || t.word == "VARPTR") {
            expect("(");
            const Token& name = (*tokens_).at(pos_++);
            expect("(");
            const long long index = expression();
            expect(")");
            expect(")");
            const Array* array = variables.at(name.word).array;
            // One segment an array; the offset of an element two bytes a word.
            return t.word == "VARSEG" ? reinterpret_cast<std::uintptr_t>(array) % 65521 : 2 * index;
        }
        const auto found = variables.find(t.word);
        if (found != variables.end() && found->second.array) {
            expect("(");
            const long long index = expression();
            expect(")");
            return element(*found->second.array, index);
        }
        // A name never assigned reads as 0 and is created by the lookup, so a misspelt variable
        // does not throw.
        return variables[t.word].value;
    }

    Screen& screen_;
    const Tokens* tokens_ = nullptr;
    std::size_t pos_ = 0;
};

}  // namespace

// The SUB is found by name without regard to case, and reading stops at its END SUB.
void runSub(const std::string& listing, const std::string& name, const std::vector<Argument>& arguments, Screen& screen)
{
    std::istringstream in(listing);
    std::vector<Tokens> body;
    Tokens header;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string kept = code(line);
        if (!inside) {
            const Tokens t = tokens(kept);
            inside = t.size() > 1 && t[0].word == "SUB" && t[1].word == upper(name);
            if (inside) header = t;
            continue;
        }
        if (upper(kept) == "END SUB") break;
        for (const std::string& piece : statements(kept))
            if (!piece.empty()) body.push_back(tokens(piece));
    }
    if (!inside) throw std::runtime_error("pas de SUB " + name);
    // The closing line was not kept, so this END stands in for it; without it block() would reach
    // the end of the list and throw.
    body.push_back({{Token::name, "END"}});
    Machine machine(screen);
    // The parameters, "name [()] [AS type]" between the commas of the header's parentheses.
    std::size_t given = 0;
    // The header reads SUB, name, "(", so parameters start at index 3, and i + 1 leaves out the
    // closing parenthesis. The inner loop moves to the comma, picking up a type after AS on the
    // way. Argument values are stored directly, without the range check of assign().
    for (std::size_t i = 3; i + 1 < header.size(); ++i) {
        Variable& variable = machine.variables[header[i].word];
        const Argument& argument = arguments.at(given++);
        variable.array = argument.array, variable.value = argument.value;
        for (; i + 1 < header.size() && header[i].word != ","; ++i)
            if (header[i].word == "AS") variable.type = header[i + 1].word;
    }
    if (given != arguments.size()) throw std::runtime_error("nombre d'arguments");
    Parser parser(std::move(body));
    machine.run(parser.block({"END"}));
}

}  // namespace qb

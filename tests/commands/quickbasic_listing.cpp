/*
 * Reads a BASIC listing as text and gathers its faults as French messages, without running
 * anything. The constructor cuts the text into lines and records the SUB definitions; faults()
 * then takes the lines in order and sorts them into declarations, SUB bounds, labels and plain
 * statements, which share the maps and flags of one object. DECLAREs and DIMs are recorded as they
 * are met, so a failed lookup means "not before this line". What may still come further down, a
 * SUB's definition or a RESTORE's label, is compared after the last line.
 */
#include "quickbasic_listing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "basic_lines.h"

namespace quickbasic {
namespace {

// Both are the longest length still accepted, as the tests on them use a strict "greater than".
constexpr std::size_t kLongestLine = 255, kLongestName = 40;

using basiclines::code;
using basiclines::trimmed;
using basiclines::upper;

// Splits `text` at each `separator` outside strings and parentheses.
std::vector<std::string> split(const std::string& text, char separator)
{
    // One part exists from the start, so an empty text gives one empty part and never an empty
    // vector.
    std::vector<std::string> parts{""};
    bool inString = false;
    int depth = 0;
    for (char c : text) {
        if (c == '"') inString = !inString;
        if (!inString && c == '(') ++depth;
        if (!inString && c == ')') --depth;
        // The separator itself is dropped: "a(1,2), b" cut at ',' gives "a(1,2)" and "b".
        if (!inString && depth == 0 && c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    for (auto& part : parts) part = trimmed(part);
    return parts;
}

bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.'; }
bool suffix(char c) { return c == '%' || c == '&' || c == '!' || c == '#' || c == '$'; }

// Every name of `text` outside strings, without its type suffix.
std::vector<std::string> names(const std::string& text)
{
    std::vector<std::string> found;
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') inString = !inString;
        // Looking at the previous character keeps the E of 2E3 from being taken for a name.
        if (inString || !nameStart(text[i]) || (i > 0 && nameChar(text[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && nameChar(text[end])) ++end;
        found.push_back(text.substr(i, end - i));
        i = end;
    }
    return found;
}

// The type of a variable named `name` without a DEF statement: its suffix's,
// SINGLE without one.
std::string typeBySuffix(const std::string& name)
{
    // The blank replaces an empty name, on which back() would be undefined.
    switch (name.empty() ? ' ' : name.back()) {
    case '%': return "INTEGER";
    case '&': return "LONG";
    case '#': return "DOUBLE";
    case '$': return "STRING";
    default: return "SINGLE";
    }
}

// A parameter or a DIM'd name: "x AS INTEGER", "tableau() AS INTEGER", "fichier$".
struct Declared {
    std::string name, type;
    bool array = false;
};

Declared declared(const std::string& text)
{
    // "fichier$" becomes FICHIER of type STRING; "tableau() AS INTEGER" becomes the array TABLEAU
    // of type INTEGER.
    Declared d;
    std::size_t end = 0;
    while (end < text.size() && (nameChar(text[end]) || suffix(text[end]))) ++end;
    d.name = upper(text.substr(0, end));
    d.array = end < text.size() && text[end] == '(';
    const auto as = upper(text).find(" AS ");
    // This must come before the suffix is removed, since typeBySuffix reads it. An AS clause wins
    // over the suffix.
    d.type = as == std::string::npos ? typeBySuffix(d.name) : trimmed(upper(text.substr(as + 4)));
    if (!d.name.empty() && suffix(d.name.back())) d.name.pop_back();
    return d;
}

struct Sub {
    std::string name;
    std::vector<Declared> parameters;
    std::string text;  // the parameter list as written, in capitals
};

// "SUB Name (a AS INTEGER, t() AS INTEGER)" after DECLARE or alone.
Sub subOf(const std::string& line)
{
    Sub sub;
    // The line must contain "SUB ", which the callers have tested; otherwise find gives npos and
    // the cut starts at a meaningless place.
    const std::string rest = trimmed(line.substr(upper(line).find("SUB ") + 4));
    const auto open = rest.find('(');
    sub.name = upper(trimmed(rest.substr(0, open)));
    if (open == std::string::npos) return sub;
    // The search runs from the end because array parameters have parentheses of their own: in "(a,
    // t())" the last one closes the list.
    sub.text = upper(rest.substr(open + 1, rest.rfind(')') - open - 1));
    for (const auto& parameter : split(sub.text, ',')) sub.parameters.push_back(declared(parameter));
    return sub;
}

bool isLabel(const std::string& text)
{
    // A label counts when it has the line to itself; "Suite: PRINT" fails on the space and is
    // split into statements instead.
    return text.size() > 1 && text.back() == ':' && nameStart(text[0]) &&
           std::all_of(text.begin(), text.end() - 1, [](char c) { return nameChar(c); });
}

class Checker {
public:
    explicit Checker(const std::string& listing)
    {
        std::istringstream in(listing);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
        for (const auto& line : lines_) {
            const std::string kept = upper(code(line));
            // checkStatement recognises a call by finding its first word here, so the definitions
            // are gathered before any line is checked. Of two with one name, the later stays.
            if (kept.starts_with("SUB ")) defined_[subOf(kept).name] = subOf(kept);
        }
    }

    std::vector<std::string> faults()
    {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            at_ = "ligne " + std::to_string(i + 1) + " : ";
            check(lines_[i]);
        }
        if (inSub_) fault("SUB sans END SUB à la fin");
        // The lists are compared as text in capitals, so another parameter name or spacing is
        // reported as well as another type.
        for (const auto& [name, sub] : declared_) {
            const auto found = defined_.find(name);
            if (found == defined_.end()) faults_.push_back("SUB " + name + " déclarée et jamais définie");
            else if (found->second.text != sub.text)
                faults_.push_back("SUB " + name + " définie avec (" + found->second.text + "), déclarée avec (" + sub.text + ")");
        }
        // A RESTORE may stand above its label, hence the comparison once all lines are read.
        for (const auto& label : restored_)
            if (!labels_.count(label)) faults_.push_back("RESTORE " + label + " sans son étiquette");
        return faults_;
    }

private:
    void fault(const std::string& what) { faults_.push_back(at_ + what); }

    void check(const std::string& line)
    {
        // Counts UTF-8 characters, not bytes, by leaving out continuation bytes (10xxxxxx): "é"
        // takes two bytes and counts once.
        const std::size_t characters = static_cast<std::size_t>(
            std::count_if(line.begin(), line.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
        if (characters > kLongestLine) fault(std::to_string(characters) + " caractères");
        const std::string kept = code(line);
        if (kept.empty()) return;
        // Done before the returns below, so that names in DECLARE and SUB lines are measured too.
        for (const auto& name : names(kept))
            if (name.size() > kLongestName) fault("nom de " + std::to_string(name.size()) + " caractères : " + name);
        const std::string capitals = upper(kept);
        if (capitals.starts_with("DECLARE SUB ")) {
            const Sub sub = subOf(kept);
            declared_[sub.name] = sub;
            return;
        }
        if (capitals.starts_with("SUB ")) {
            if (inSub_) fault("SUB dans une SUB");
            inSub_ = afterSubs_ = true;
            // Each SUB starts with its parameters as its sole known names, so an array it received
            // can be passed on without a DIM.
            locals_.clear();
            for (const auto& parameter : subOf(kept).parameters) locals_[parameter.name] = parameter;
            return;
        }
        if (capitals == "END SUB") {
            if (!inSub_) fault("END SUB hors d'une SUB");
            inSub_ = false;
            return;
        }
        if (!inSub_ && afterSubs_) fault("code du module après les SUB : " + kept);
        if (isLabel(kept)) {
            // Stored without the colon and in capitals, the form in which RESTORE names are looked
            // up.
            if (!labels_.insert(upper(kept.substr(0, kept.size() - 1))).second) fault("étiquette en double : " + kept);
            return;
        }
        for (const auto& statement : split(kept, ':')) checkStatement(statement);
    }

    void checkStatement(const std::string& statement)
    {
        const std::string capitals = upper(statement);
        const std::string word = capitals.substr(0, capitals.find(' '));
        if (word == "SCREEN" && !inSub_) graphics_ = true;
        // A program starts in SCREEN 0, the text mode, where these stop it.
        const bool drawing = word == "PALETTE" || word == "PUT" || word == "PSET" || word == "AFFICHESPRITE";
        // Inside a SUB the place of a line does not tell when it runs, so the order is judged at
        // module level alone.
        if (drawing && !inSub_ && !graphics_) fault(word + " avant SCREEN 12");
        if (word == "DIM") {
            // A SUB's arrays are kept apart from the module's, so the same name may be DIM'd in
            // both.
            auto& arrays = inSub_ ? locals_ : dims_;
            for (const auto& piece : split(statement.substr(4), ',')) {
                const Declared d = declared(piece);
                if (!arrays.emplace(d.name, d).second) fault("DIM en double : " + d.name);
            }
        } else if (word == "RESTORE") {
            restored_.insert(trimmed(capitals.substr(8)));
        } else if (defined_.count(word)) {
            checkCall(word, statement.substr(word.size()));
        }
    }

    void checkCall(const std::string& name, const std::string& arguments)
    {
        const auto sub = declared_.find(name);
        // declared_ holds just the DECLAREs read so far, so one further down does not help this
        // call.
        if (sub == declared_.end()) return fault("appel de " + name + " sans CALL avant son DECLARE");
        const std::vector<std::string> given = split(trimmed(arguments), ',');
        if (given.size() != sub->second.parameters.size())
            return fault(name + " : " + std::to_string(given.size()) + " arguments pour " +
                         std::to_string(sub->second.parameters.size()) + " paramètres");
        for (std::size_t i = 0; i < given.size(); ++i) {
            const Declared& parameter = sub->second.parameters[i];
            // "t()" passes the whole array, while "t(2)" is one element and counts as a value.
            const bool array = given[i].ends_with("()");
            if (array != parameter.array) {
                fault(name + " : l'argument " + given[i] + " pour le paramètre " + parameter.name);
                continue;
            }
            // A variable goes by reference, of its own type; any other expression is converted.
            const std::string argument = upper(array ? given[i].substr(0, given[i].size() - 2) : given[i]);
            // Literals, sums and elements such as "t(2)" contain a character refused here or start
            // with none of the letters, and their type is not compared.
            const bool variable = !argument.empty() && nameStart(argument[0]) &&
                                  std::all_of(argument.begin(), argument.end(), [](char c) { return nameChar(c) || suffix(c); });
            if (!variable) continue;
            std::string type = typeBySuffix(argument);
            if (array) {
                const auto& arrays = inSub_ ? locals_ : dims_;
                // declared() removes the suffix, as it did when the DIM was stored, so both sides
                // use the same key.
                const auto dim = arrays.find(declared(argument).name);
                if (dim == arrays.end()) {
                    fault(name + " : tableau " + argument + " sans DIM avant");
                    continue;
                }
                type = dim->second.type;
            }
            if (type != parameter.type)
                fault(name + " : " + given[i] + " (" + type + ") pour " + parameter.name + " (" + parameter.type + ")");
        }
    }

    std::vector<std::string> lines_, faults_;
    std::string at_;
    std::map<std::string, Sub> defined_, declared_;
    // dims_ belongs to module level and lasts for the whole listing; locals_ is emptied at each
    // SUB line.
    std::map<std::string, Declared> dims_, locals_;
    std::set<std::string> labels_, restored_;
    // afterSubs_ and graphics_ stay set once raised; inSub_ falls again at END SUB.
    bool inSub_ = false, afterSubs_ = false, graphics_ = false;
};

}  // namespace

// Each call needs a new Checker, because faults() adds to the state left by the lines already
// read.
std::vector<std::string> listingFaults(const std::string& listing) { return Checker(listing).faults(); }

}  // namespace quickbasic

/*
 * Parses a gettext plural rule into a small expression tree and evaluates it to pick a message's
 * form. parse() reads the number of forms with countIn(), cuts out the expression and has Reader
 * build the Node tree, where a null pointer means a syntax error at every level. formFor() walks
 * the tree for a given number and maps an answer outside the count to form 0.
 */
#include "platform/host/text/PluralRule.hpp"

#include <cctype>
#include <vector>

// One operation of the rule. Not has one operand, Binary two and Choice three; evaluate() indexes
// them unchecked, so a node must be built only once all its operands exist. As in C, nonzero is
// true and comparisons give 1 or 0.
struct PluralRule::Node {
    enum class Kind { Number, N, Not, Binary, Choice };
    Kind kind = Kind::Number;
    unsigned long value = 0;
    std::string op;
    std::vector<std::unique_ptr<Node>> operands;

    unsigned long evaluate(unsigned long n) const {
        switch (kind) {
        case Kind::Number:
            return value;
        case Kind::N:
            return n;
        case Kind::Not:
            return operands[0]->evaluate(n) == 0 ? 1 : 0;
        case Kind::Choice:
            return operands[0]->evaluate(n) != 0 ? operands[1]->evaluate(n) : operands[2]->evaluate(n);
        case Kind::Binary:
            break;
        }
        // For && and || the right side is evaluated only when the left has not settled the answer;
        // the other operators need both.
        const unsigned long a = operands[0]->evaluate(n);
        if (op == "&&") {
            return a != 0 && operands[1]->evaluate(n) != 0 ? 1 : 0;
        }
        if (op == "||") {
            return a != 0 || operands[1]->evaluate(n) != 0 ? 1 : 0;
        }
        const unsigned long b = operands[1]->evaluate(n);
        if (op == "==") {
            return a == b ? 1 : 0;
        }
        if (op == "!=") {
            return a != b ? 1 : 0;
        }
        if (op == "<") {
            return a < b ? 1 : 0;
        }
        if (op == ">") {
            return a > b ? 1 : 0;
        }
        if (op == "<=") {
            return a <= b ? 1 : 0;
        }
        if (op == ">=") {
            return a >= b ? 1 : 0;
        }
        if (op == "+") {
            return a + b;
        }
        if (op == "-") {
            // The arithmetic is unsigned, so n - 1 for n = 0 is a huge number and not -1; as a
            // final result, formFor() turns it into form 0.
            return a - b;
        }
        if (op == "*") {
            return a * b;
        }
        // A rule that divides by zero is broken; its forms all read as the first.
        if (op == "/") {
            return b == 0 ? 0 : a / b;
        }
        // Only % is left here, as Reader makes no Binary node with another operator.
        return b == 0 ? 0 : a % b;
    }
};

namespace {

using Node = PluralRule::Node;

/// A recursive-descent reader of the C subset gettext allows, by precedence from the choice down.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Allows one closing semicolon and then demands the end of the text, so "n != 1 x" fails as a
    // whole instead of losing its tail.
    std::unique_ptr<Node> whole() {
        auto node = choice();
        skipSpace();
        if (node && at_ < text_.size() && text_[at_] == ';') {
            ++at_;
        }
        skipSpace();
        return node && at_ == text_.size() ? std::move(node) : nullptr;
    }

private:
    // Limits choice() and unary() calls nested in each other, so a long run of "(" or "!" fails
    // before it can exhaust the stack. A parenthesis costs one level in each: 31 around "n" parse,
    // 32 do not.
    static constexpr int kDeepest = 64;

    std::unique_ptr<Node> choice() {
        if (++depth_ > kDeepest) {
            // Returning with depth_ still raised does not matter, because a null result makes each
            // caller up the chain give up as well.
            return nullptr;
        }
        auto condition = binary(0);
        if (condition && take("?")) {
            auto yes = choice();
            if (!yes || !take(":")) {
                return nullptr;
            }
            // Reading a whole choice after the colon groups chains to the right: "n==1 ? 0 : n==2
            // ? 1 : 2" gives 1 for n = 2.
            auto no = choice();
            if (!no) {
                return nullptr;
            }
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Choice;
            node->operands.push_back(std::move(condition));
            node->operands.push_back(std::move(yes));
            node->operands.push_back(std::move(no));
            condition = std::move(node);
        }
        --depth_;
        return condition;
    }

    std::unique_ptr<Node> binary(std::size_t level) {
        // From loosest to tightest, as in C: each level takes its operands from the next, so
        // "n%10==1" compares the remainder.
        static const std::vector<std::vector<std::string>> kLevels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == kLevels.size()) {
            return unary();
        }
        auto left = binary(level + 1);
        // Folding each new operand into left groups equal operators from the left: "9-3-2" is 4,
        // not 8.
        while (left) {
            std::string found;
            for (const std::string& op : kLevels[level]) {
                if (take(op)) {
                    found = op;
                    break;
                }
            }
            if (found.empty()) {
                break;
            }
            auto right = binary(level + 1);
            if (!right) {
                return nullptr;
            }
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Binary;
            node->op = found;
            node->operands.push_back(std::move(left));
            node->operands.push_back(std::move(right));
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Node> unary() {
        if (++depth_ > kDeepest) {
            return nullptr;
        }
        std::unique_ptr<Node> node;
        skipSpace();
        if (take("!")) {
            auto operand = unary();
            if (operand) {
                node = std::make_unique<Node>();
                node->kind = Node::Kind::Not;
                node->operands.push_back(std::move(operand));
            }
        } else if (take("(")) {
            node = choice();
            if (!take(")")) {
                node.reset();
            }
        } else if (take("n")) {
            node = std::make_unique<Node>();
            node->kind = Node::Kind::N;
        } else if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0) {
            node = std::make_unique<Node>();
            // Stops taking digits once the value reaches 100000000, so it stays at or below
            // 999999999. Digits left over match no token, and the parse fails.
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0 &&
                   node->value < 100000000) {
                node->value = node->value * 10 + static_cast<unsigned long>(text_[at_] - '0');
                ++at_;
            }
        }
        --depth_;
        return node;
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
            ++at_;
        }
    }

    // A failed try moves at_ past spaces only, so callers can test one token after another. at_
    // never passes the end of the text, which substr() requires.
    bool take(std::string_view token) {
        skipSpace();
        if (text_.substr(at_, token.size()) != token) {
            return false;
        }
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!")) {
            return false;
        }
        at_ += token.size();
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

/// The number after `key=` in `forms`, or -1.
int countIn(std::string_view forms) {
    const std::size_t at = forms.find("nplurals=");
    if (at == std::string_view::npos) {
        return -1;
    }
    int count = 0;
    bool any = false;
    for (std::size_t i = at + 9; i < forms.size() && std::isdigit(static_cast<unsigned char>(forms[i])) != 0;
         ++i) {
        count = count * 10 + (forms[i] - '0');
        any = true;
        // Checked after each digit, so count gets no higher than 1009 and cannot overflow however
        // long the number is.
        if (count > 100) {
            return -1;
        }
    }
    return any ? count : -1;
}

} // namespace

// Defaulted here because destroying the tree needs the full Node type, which is defined in this
// file.
PluralRule::PluralRule() = default;
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

std::optional<PluralRule> PluralRule::parse(std::string_view forms) {
    const int count = countIn(forms);
    // This cannot hit "nplurals=", where an "s" stands before the equals sign. Refusing a count
    // below 1 below keeps form 0, the fallback of formFor(), a real form.
    const std::size_t at = forms.find("plural=");
    if (count < 1 || count > 6 || at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view expression = forms.substr(at + 7);
    const std::size_t end = expression.find(';');
    if (end != std::string_view::npos) {
        // The semicolon is kept, since whole() accepts one, and what follows it is dropped.
        expression = expression.substr(0, end + 1);
    }
    auto node = Reader(expression).whole();
    if (!node) {
        return std::nullopt;
    }
    PluralRule rule;
    rule.expression_ = std::move(node);
    rule.count_ = count;
    return rule;
}

PluralRule PluralRule::english() {
    // The dereference relies on this fixed text parsing. It gives form 0 for 1 and form 1 for 0 or
    // 5.
    return *parse("nplurals=2; plural=(n != 1);");
}

int PluralRule::formFor(unsigned long n) const {
    // A rule made by the default constructor has no expression and counts as English does, with a
    // single form if count_ allows no more.
    if (!expression_) {
        return n == 1 ? 0 : (count_ > 1 ? 1 : 0);
    }
    const unsigned long form = expression_->evaluate(n);
    // With two forms and the rule "n", 1 gives form 1 but 5 gives form 0.
    return form < static_cast<unsigned long>(count_) ? static_cast<int>(form) : 0;
}

#pragma once
// Which plural form of a message a number takes, from a catalogue's "Plural-Forms" header
// ("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"), as
// gettext reads it: the C expression in n is parsed once and evaluated for each number.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PluralRule {
public:
    struct Node;

    PluralRule();
    ~PluralRule();
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;

    /// The rule in a header's "Plural-Forms" value; nullopt when it does not parse or its count is
    /// not 1 to 6.
    static std::optional<PluralRule> parse(std::string_view forms);
    /// The English rule: one form for 1, another for every other number.
    static PluralRule english();

    int count() const { return count_; }
    /// The form `n` takes, always below count().
    int formFor(unsigned long n) const;

private:
    std::unique_ptr<Node> expression_;
    int count_ = 2;
};

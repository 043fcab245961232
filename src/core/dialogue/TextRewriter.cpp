#include "core/dialogue/TextRewriter.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "core/dialogue/CodecTables.h"

namespace dialogue {

namespace {

struct Rule {
    std::u16string pattern;
    std::vector<WritingSymbol> replacement;  // positions are the match's
};

// The rules of one stage, and the characters their patterns start with (all
// of them below 128).
struct StageRules {
    explicit StageRules(std::vector<Rule> all) : rules(std::move(all)) {
        for (const Rule& rule : rules) {
            firsts.set(rule.pattern[0]);
        }
    }
    bool mayStart(const WritingSymbol& symbol) const {
        return !symbol.isWord && symbol.value < firsts.size() && firsts.test(symbol.value);
    }
    std::vector<Rule> rules;
    std::bitset<128> firsts;
};

WritingSymbol wordSymbol(std::uint16_t word, bool question = false) {
    return {word, true, question, 0};
}

WritingSymbol characterSymbol(char16_t character) {
    return {character, false, false, 0};
}

// One replace-all pass as a stream. The patterns of one stage never overlap
// one another and none is a prefix of another, so leftmost-first is the
// outcome of the stage's rules applied one after another.
template <class Next>
class ReplaceStage {
  public:
    ReplaceStage(const StageRules& rules, Next& next) : rules_(rules), next_(next) {}

    void put(const WritingSymbol& symbol) {
        if (count_ == 0 && !rules_.mayStart(symbol)) {
            next_.put(symbol);
            return;
        }
        pending_[count_++] = symbol;
        settle(false);
    }

    void finish() {
        settle(true);
        next_.finish();
    }

  private:
    enum class Fit { None, Prefix, Whole };

    // Hands on what can no longer start a match; replaces a complete match.
    void settle(bool ending) {
        while (count_ > 0) {
            bool prefix = false;
            for (const Rule& rule : rules_.rules) {
                const Fit fit = fits(rule.pattern);
                if (fit == Fit::Whole) {
                    const std::size_t position = pending_[0].position;
                    count_ = 0;
                    for (WritingSymbol symbol : rule.replacement) {
                        symbol.position = position;
                        next_.put(symbol);
                    }
                    return;
                }
                prefix = prefix || fit == Fit::Prefix;
            }
            if (prefix && !ending) {
                return;
            }
            next_.put(pending_[0]);
            std::copy(pending_.begin() + 1, pending_.begin() + count_, pending_.begin());
            --count_;
        }
    }

    Fit fits(std::u16string_view pattern) const {
        if (count_ > pattern.size()) {
            return Fit::None;
        }
        for (std::size_t i = 0; i < count_; ++i) {
            if (pending_[i].isWord || pending_[i].value != pattern[i]) {
                return Fit::None;
            }
        }
        return count_ == pattern.size() ? Fit::Whole : Fit::Prefix;
    }

    const StageRules& rules_;
    Next& next_;
    // Never more than the longest pattern ("#profit", CR LF "***" CR LF).
    std::array<WritingSymbol, 8> pending_{};
    std::size_t count_ = 0;
};

struct Collect {
    std::vector<WritingSymbol>& out;
    void put(const WritingSymbol& symbol) { out.push_back(symbol); }
    void finish() {}
};

std::vector<Rule> keywordRules() {
    std::vector<Rule> rules;
    for (const Keyword& keyword : KeywordTable()) {
        rules.push_back({std::u16string(keyword.name),
                         {wordSymbol(keyword.control), wordSymbol(keyword.written.first),
                          wordSymbol(keyword.written.second)}});
    }
    return rules;
}

// "^2" to "^5", each followed by `after`, become the question word and the
// number of answers.
std::vector<Rule> questionRules(std::u16string_view after) {
    std::vector<Rule> rules;
    for (std::uint16_t answers = kFewestAnswers; answers <= kMostAnswers; ++answers) {
        std::u16string pattern = u"^";
        pattern.push_back(static_cast<char16_t>(u'0' + answers));
        pattern.append(after);
        rules.push_back({pattern, {wordSymbol(kQuestion, true), wordSymbol(answers)}});
    }
    return rules;
}

Rule single(std::u16string pattern, char16_t replacement) {
    return {std::move(pattern), {characterSymbol(replacement)}};
}

struct AllRules {
    const std::u16string lineEnd{kLineEnd};
    const std::u16string end{kEndText};
    StageRules keywords{keywordRules()};
    StageRules questions{questionRules(lineEnd + lineEnd)};
    StageRules bareQuestions{questionRules(u"")};
    StageRules endLine{{single(lineEnd + end + lineEnd, u'\r')}};
    StageRules twoLineEnds{{single(lineEnd + lineEnd, u'\n')}};
    StageRules oneLineEnd{{single(lineEnd, u'\n')}};
    StageRules endMark{{single(end, u'\r')}};
};

const AllRules& allRules() {
    static const AllRules rules;
    return rules;
}

}  // namespace

std::vector<WritingSymbol> RewriteForWriting(std::u16string_view text,
                                             std::span<const CodeGroup> groups) {
    const AllRules& rules = allRules();
    std::vector<WritingSymbol> out;
    out.reserve(text.size());
    Collect collect{out};
    // The stages in the order the rules run; each hands on to the one above.
    ReplaceStage endMark(rules.endMark, collect);
    ReplaceStage oneLineEnd(rules.oneLineEnd, endMark);
    ReplaceStage twoLineEnds(rules.twoLineEnds, oneLineEnd);
    ReplaceStage endLine(rules.endLine, twoLineEnds);
    ReplaceStage bareQuestions(rules.bareQuestions, endLine);
    ReplaceStage questions(rules.questions, bareQuestions);
    ReplaceStage keywords(rules.keywords, questions);

    std::size_t nextGroup = 0;
    std::size_t groupsEnd = 0;  // groups may not overlap
    for (std::size_t at = 0; at < text.size();) {
        while (nextGroup < groups.size() &&
               (groups[nextGroup].at < at || groups[nextGroup].at < groupsEnd)) {
            ++nextGroup;
        }
        if (nextGroup < groups.size() && groups[nextGroup].at == at && at + 4 <= text.size()) {
            keywords.put({groups[nextGroup].word, true, false, at});
            groupsEnd = at + 4;
            at += 4;
            continue;
        }
        keywords.put({text[at], false, false, at});
        ++at;
    }
    keywords.finish();
    return out;
}

}  // namespace dialogue

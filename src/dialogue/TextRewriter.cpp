/*
 * Rewrites dialogue text into a stream of writing symbols by feeding each character, or each
 * four-character code group as one word, through a chain of replace stages that ends at the
 * caller's callback. RewriteForWriting builds the chain from its far end backwards, so text meets
 * keywords first, then questions, then line-end and end-mark rules. Each stage holds back only
 * characters that could still begin one of its patterns and passes everything else on at once.
 * finish flushes what is held down the chain, and every symbol carries the text position of the
 * character or match it came from.
 */
#include "dialogue/TextRewriter.h"

#include <string>
#include <vector>

#include "dialogue/CodecTables.h"

namespace dialogue {

namespace {

// A link in the chain: put takes symbols one at a time, and finish must release anything held and
// then call finish on the next link.
class Stage {
  public:
    virtual ~Stage() = default;
    virtual void put(const WritingSymbol& symbol) = 0;
    virtual void finish() = 0;
};

struct Rule {
    std::u16string pattern;
    std::vector<WritingSymbol> replacement;  // positions are the match's
};

// The rules of one stage, and the characters their patterns start with.
struct StageRules {
    // Collects each distinct first character once, so the fast path in put can test a character
    // with one search.
    explicit StageRules(std::vector<Rule> all) : rules(std::move(all)) {
        for (const Rule& rule : rules) {
            if (firsts.find(rule.pattern[0]) == std::u16string::npos) {
                firsts.push_back(rule.pattern[0]);
            }
        }
    }
    std::vector<Rule> rules;
    std::u16string firsts;
};

WritingSymbol wordSymbol(std::uint16_t word, bool question = false) {
    // The position of 0 is replaced in settle by the position of the matched text.
    return {word, true, question, 0};
}

WritingSymbol characterSymbol(char16_t character) {
    return {character, false, false, 0};
}

// One replace-all pass as a stream. The patterns of one stage never overlap
// one another and none is a prefix of another, so leftmost-first is the
// outcome of the stage's rules applied one after another.
class ReplaceStage final : public Stage {
  public:
    ReplaceStage(const StageRules& rules, Stage& next) : rules_(rules), next_(next) {}

    // With nothing held, a word or a character that no pattern starts with cannot begin a match,
    // so it goes straight on. Anything else is held and checked.
    void put(const WritingSymbol& symbol) override {
        if (pending_.empty() && (symbol.isWord || rules_.firsts.find(static_cast<char16_t>(
                                                      symbol.value)) == std::u16string::npos)) {
            next_.put(symbol);
            return;
        }
        pending_.push_back(symbol);
        settle(false);
    }

    void finish() override {
        settle(true);
        next_.finish();
    }

  private:
    // Hands on what can no longer start a match; replaces a complete match.
    void settle(bool ending) {
        // Each round tests the whole held run against every rule. A whole match replaces the run.
        // If the run is only a prefix, it is kept for more input unless the text is ending.
        // Otherwise the front symbol is released and the rest is retried, since a later symbol may
        // still start a match. Example: with "^2" held, a next character that fits no pattern
        // releases "^", then "2", then that character.
        while (!pending_.empty()) {
            bool prefix = false;
            for (const Rule& rule : rules_.rules) {
                const Fit fit = fits(rule.pattern);
                if (fit == Fit::Whole) {
                    const std::size_t position = pending_.front().position;
                    pending_.clear();
                    for (WritingSymbol symbol : rule.replacement) {
                        symbol.position = position;
                        next_.put(symbol);
                    }
                    // The held run was cleared, so nothing remains to settle.
                    return;
                }
                prefix = prefix || fit == Fit::Prefix;
            }
            if (prefix && !ending) {
                return;
            }
            next_.put(pending_.front());
            pending_.erase(pending_.begin());
        }
    }

    enum class Fit { None, Prefix, Whole };

    Fit fits(std::u16string_view pattern) const {
        if (pending_.size() > pattern.size()) {
            return Fit::None;
        }
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            // A word symbol never fits a pattern, so a held word is always released in order.
            if (pending_[i].isWord || pending_[i].value != pattern[i]) {
                return Fit::None;
            }
        }
        return pending_.size() == pattern.size() ? Fit::Whole : Fit::Prefix;
    }

    const StageRules& rules_;
    // The replacement takes its position from the first held symbol, as rule.replacement positions
    // are the match's.
    std::vector<WritingSymbol> pending_;
    // Stages and rules are held by reference, so they must outlive every put and finish.
    Stage& next_;
};

class Output final : public Stage {
  public:
    explicit Output(const std::function<bool(const WritingSymbol&)>& out) : out_(out) {}
    void put(const WritingSymbol& symbol) override {
        // Once the callback returns false, every later symbol is dropped and the callback is not
        // called again.
        if (!stopped_ && !out_(symbol)) {
            stopped_ = true;
        }
    }
    void finish() override {}
    bool stopped() const { return stopped_; }

  private:
    // A reference to the caller's callback, which must outlive this object.
    const std::function<bool(const WritingSymbol&)>& out_;
    bool stopped_ = false;
};

std::vector<Rule> keywordRules() {
    std::vector<Rule> rules;
    for (const Keyword& keyword : KeywordTable()) {
        // A keyword name becomes three words: its control word followed by its two written words.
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
        // The answer count becomes one digit, so 3 gives "^3". This holds only while the counts
        // stay below ten.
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
    // Members initialise in declaration order, so lineEnd and end are ready before the rules built
    // from them.
    const std::u16string lineEnd{kLineEnd};
    const std::u16string end{kEndText};
    StageRules keywords{keywordRules()};
    // This stage runs before bareQuestions, so "^3" with two line ends after it is taken whole,
    // and the line ends are not left for the line-end stages.
    StageRules questions{questionRules(lineEnd + lineEnd)};
    StageRules bareQuestions{questionRules(u"")};
    // This stage runs before twoLineEnds and oneLineEnd, so a line end, end mark and line end
    // become a single '\r' before their line ends could be split off.
    StageRules endLine{{single(lineEnd + end + lineEnd, u'\r')}};
    StageRules twoLineEnds{{single(lineEnd + lineEnd, u'\n')}};
    StageRules oneLineEnd{{single(lineEnd, u'\n')}};
    StageRules endMark{{single(end, u'\r')}};
};

const AllRules& allRules() {
    // Built once, on first use, and shared by every call.
    static const AllRules rules;
    return rules;
}

}  // namespace

void RewriteForWriting(std::u16string_view text, std::span<const CodeGroup> groups,
                       const std::function<bool(const WritingSymbol&)>& out) {
    const AllRules& rules = allRules();
    Output output(out);
    // The stages in the order the rules run; each hands on to the one above.
    ReplaceStage endMark(rules.endMark, output);
    ReplaceStage oneLineEnd(rules.oneLineEnd, endMark);
    ReplaceStage twoLineEnds(rules.twoLineEnds, oneLineEnd);
    ReplaceStage endLine(rules.endLine, twoLineEnds);
    ReplaceStage bareQuestions(rules.bareQuestions, endLine);
    ReplaceStage questions(rules.questions, bareQuestions);
    ReplaceStage keywords(rules.keywords, questions);

    std::size_t nextGroup = 0;
    std::size_t groupsEnd = 0;  // groups may not overlap
    // Reading stops as soon as the callback has refused a symbol.
    for (std::size_t at = 0; at < text.size() && !output.stopped();) {
        // Skips groups that start before the cursor or inside the last group taken. Example: a
        // group taken at 4 sets groupsEnd to 8, so a group at 6 is skipped.
        while (nextGroup < groups.size() &&
               (groups[nextGroup].at < at || groups[nextGroup].at < groupsEnd)) {
            ++nextGroup;
        }
        // A group is used only when it starts exactly here and all four of its characters lie
        // inside the text. It then goes in as one word covering them.
        if (nextGroup < groups.size() && groups[nextGroup].at == at && at + 4 <= text.size()) {
            keywords.put({groups[nextGroup].word, true, false, at});
            groupsEnd = at + 4;
            at += 4;
            continue;
        }
        keywords.put({text[at], false, false, at});
        ++at;
    }
    // After a stop, the held characters are not flushed, so no symbol goes on past the refusal.
    if (!output.stopped()) {
        keywords.finish();
    }
}

}  // namespace dialogue

/*
 * Builds a sample dialogue block deterministically. One fixed-seed Rng chooses between plain
 * messages (composeMessage) and questions with answers (composeQuestion), built from the tables
 * below. fillSlots fills their slots, wrapLines wraps them, and appendText turns them into 16-bit
 * words through tokenAt. placePiece stores each piece little-endian, records its absolute offset
 * and pads so no piece crosses a 0x8000 bank. tablesWritable checks every table line at compile
 * time. Every choice comes from the one generator, so changing the order of any draw changes all
 * later text.
 */
#include "core/sample/SampleDialogue.h"
#include "core/sample/SampleFault.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace cli {

namespace {

using Words = std::vector<std::uint16_t>;
using Lines = std::span<const std::string_view>;

// Bank boundaries are counted from absolute offset 0, not from blockStart.
constexpr std::uint32_t kBankSize = 0x8000;  // pieces never straddle one of these

// Lowercase 'a'..'z' take words 0..25, so capitals follow at 26 (0x1A) through 0x33, and
// punctuation starts right after them.
constexpr std::uint16_t kFirstUpper = 0x001A;
constexpr std::uint16_t kFirstPunctuation = 0x0034;
// Character i of this string is word 0x34 + i. For example, '!' is 0x35, and '_' at index 10 is
// 0x3E, the same word as kHyphen.
constexpr std::string_view kPunctuation = "'!.?\"/,()%_$&:@";  // from 0x0034 on
constexpr std::uint16_t kHyphen = 0x003E;  // the table writes it '_'; the text says '-'
constexpr std::uint16_t kSpace = 0x00B1;
// Digits '0'..'9' are words 0xB2..0xBB, straight after the space.
constexpr std::uint16_t kFirstDigit = 0x00B2;
constexpr std::uint16_t kLineBreak = 0x00A2;
// Ends a message piece and every answer piece.
constexpr std::uint16_t kEndOfMessage = 0xFFFF;
// Ends a question piece. composeQuestion follows it with one more word, the number of answers.
constexpr std::uint16_t kQuestion = 0xFFFE;
// Words the font has no glyph for. The game keeps some in its text and the
// editor must carry them through untouched, so a few messages hold some.
constexpr std::uint16_t kFirstCodeWord = 0x0074;
// Inclusive. tokenAt refuses any {XX} outside 0x74..0xA1, which keeps the next word, the line
// break at 0xA2, out of reach of the brace form.
constexpr std::uint16_t kLastCodeWord = 0x00A1;

constexpr std::size_t kLineWidth = 24;  // short lines, so most messages carry line breaks
// Both limits count stored bytes, two per word, including the closing word.
constexpr std::size_t kMinMessageBytes = 40;
// composeMessage leaves out any topic or code-text sentence that would take a message past this.
constexpr std::size_t kMaxMessageBytes = 400;
// A message grows sentence by sentence until it reaches a length drawn from
// [kMinMessageBytes, kMinMessageBytes + kLengthSpread); the spread keeps the
// whole block at about 170 KB for the full table.
constexpr std::size_t kLengthSpread = 250;
constexpr std::uint32_t kQuestionOdds = 7;   // about one entry in seven opens a question
constexpr std::uint32_t kCodeTextOdds = 40;  // about one message in forty holds code text
// Fixed, so every run with the same entryCount yields the same messages.
constexpr std::uint64_t kSeed = 0x5EED'F00D'CAFE'0001ull;

// A variable field as the text writes it, and the three words it is stored as.
// '=' forms use control word FFFD, '#' forms FFFC.
struct Keyword {
    // A sigil followed by a name of lowercase letters or digits; tokenAt must match it whole.
    std::string_view name;
    // Stored first, followed by `first` and `second`, as three consecutive words.
    std::uint16_t control;
    std::uint16_t first;
    std::uint16_t second;
};

// tokenAt reads the longest run of lowercase letters and digits after the sigil and requires it to
// equal a name here. So '=you!' ends at the '!' and '#dev%' at the '%', while '#pr1' keeps its
// digit. A keyword followed directly by a lowercase letter would not match.
constexpr std::array kKeywords{
    Keyword{"=you", 0xFFFD, 0x0004, 0x0009}, Keyword{"=dog", 0xFFFD, 0x0004, 0x0001},
    Keyword{"=hor", 0xFFFD, 0x0004, 0x0002}, Keyword{"=cow", 0xFFFD, 0x0004, 0x0003},
    Keyword{"#cow", 0xFFFC, 0x0002, 0x0002}, Keyword{"#chi", 0xFFFC, 0x0002, 0x0003},
    Keyword{"#mat", 0xFFFC, 0x0003, 0x0004}, Keyword{"#woo", 0xFFFC, 0x0003, 0x0005},
    Keyword{"#fee", 0xFFFC, 0x0003, 0x0006}, Keyword{"=day", 0xFFFD, 0x0009, 0x000C},
    Keyword{"#num", 0xFFFC, 0x0002, 0x000B}, Keyword{"=num", 0xFFFD, 0x0002, 0x000D},
    Keyword{"=sea", 0xFFFD, 0x0006, 0x000E}, Keyword{"#mon", 0xFFFC, 0x0007, 0x0001},
    Keyword{"#pr1", 0xFFFC, 0x0004, 0x001A}, Keyword{"#profit", 0xFFFC, 0x0007, 0x001E},
    Keyword{"#sta", 0xFFFC, 0x0003, 0x0041}, Keyword{"#lco", 0xFFFC, 0x0003, 0x0042},
    Keyword{"#cal", 0xFFFC, 0x0002, 0x0007}, Keyword{"=who", 0xFFFD, 0x0005, 0x0016},
    Keyword{"#mar", 0xFFFC, 0x0003, 0x0043}, Keyword{"#ann", 0xFFFC, 0x0003, 0x0044},
    Keyword{"#nin", 0xFFFC, 0x0003, 0x0045}, Keyword{"#ell", 0xFFFC, 0x0003, 0x0046},
    Keyword{"#eve", 0xFFFC, 0x0003, 0x0047}, Keyword{"#tom", 0xFFFC, 0x0003, 0x0048},
    Keyword{"#cor", 0xFFFC, 0x0003, 0x0049}, Keyword{"#pot", 0xFFFC, 0x0003, 0x004A},
    Keyword{"#tur", 0xFFFC, 0x0003, 0x004B}, Keyword{"#hap", 0xFFFC, 0x0003, 0x004C},
    Keyword{"#dev", 0xFFFC, 0x0003, 0x0070}, Keyword{"=dea", 0xFFFD, 0x0006, 0x001A},
    Keyword{"=son", 0xFFFD, 0x0004, 0x001E}, Keyword{"#ran", 0xFFFC, 0x0003, 0x006F},
};

// ---- The text written in the tables below ----------------------------------
// Plain characters, '-' for the game's hyphen, keywords (=you, #mon ...),
// {8A} for a code-text word and <crop> style slots, filled in from the slot
// lists each time a line is used.

struct Slot {
    // Written between '<' and '>' in a line.
    std::string_view name;
    // Inserted exactly as they stand. They may hold no slots, and tablesWritable requires that
    // tokenAt accepts them.
    Lines values;
};

constexpr std::array<std::string_view, 8> kCrops{
    "turnips",  "potatoes",     "tomatoes",  "melons",
    "cabbages", "strawberries", "eggplants", "pumpkins",
};
constexpr std::array<std::string_view, 6> kWeather{
    "sunny", "rainy", "windy", "cloudy", "stormy", "clear and warm",
};
constexpr std::array<std::string_view, 6> kFestivals{
    "the Flower Festival", "the Harvest Festival", "the Egg Hunt",
    "Star Night",          "the Cooking Contest",  "the Horse Race",
};
constexpr std::array<std::string_view, 7> kPlaces{
    "the village square", "the church",   "the hot spring", "the mountain top",
    "the flower shop",    "the old mill", "the pond",
};
constexpr std::array<std::string_view, 6> kTools{
    "hoe", "sickle", "watering can", "axe", "hammer", "milker",
};
constexpr std::array<std::string_view, 7> kFoods{
    "apple pie",  "mushroom soup", "corn bread", "a pumpkin cake",
    "fresh milk", "boiled eggs",   "berry jam",
};
constexpr std::array<std::string_view, 6> kFolk{
    "the mayor", "the carpenter", "the doctor", "the priest", "the old peddler", "the potter",
};

// findSlot searches this list by name. A slot name missing here makes tablesWritable fail at
// compile time.
constexpr std::array kSlots{
    Slot{"crop", kCrops},   Slot{"weather", kWeather}, Slot{"festival", kFestivals},
    Slot{"place", kPlaces}, Slot{"tool", kTools},      Slot{"food", kFoods},
    Slot{"folk", kFolk},
};

// A greeting opens four messages in five and half the questions. Its slots are filled like those
// of any other line.
constexpr std::array<std::string_view, 14> kGreetings{
    "Good morning, =you!",
    "Hello there, =you.",
    "Oh, =you! Just the person I wanted to see.",
    "Hi! Nice day, isn't it?",
    "Welcome back, =you.",
    "Evening, =you. Working late again?",
    "Hey, =you! Got a minute?",
    "Well, if it isn't the new farmer!",
    "Good afternoon. Busy as ever, I see.",
    "Ah, =you. Come in, come in.",
    "Morning! Today is =day, the #cal of =sea.",
    "Hello, =you. How are things on the farm?",
    "Whew, what a day!",
    "=you! Over here!",
};

constexpr std::array<std::string_view, 13> kWeatherTalk{
    "The sky looks <weather> today.",
    "They say tomorrow will be <weather>, so plan your work.",
    "It rained all night, and the fields are soaked.",
    "This =sea has been kind to the crops so far.",
    "A typhoon may come this =sea. Tie down your fences!",
    "The wind off the mountain is cold this morning.",
    "Snow already? The =sea goes by so fast.",
    "On days like this I just want to nap under the big tree.",
    "The weather report says it will be <weather> on =day.",
    "Rainy days are good for mending tools in the shed.",
    "The river is high after all that rain. Keep away from the bank.",
    "Clear skies mean a good day for shipping.",
    "My knees ache. That means rain before evening.",
};

constexpr std::array<std::string_view, 14> kCropTalk{
    "Your <crop> are coming along nicely.",
    "Remember to water your <crop> every day, even when you're tired.",
    "I heard you shipped #tom tomatoes and #cor ears of corn so far.",
    "So far you have shipped #pot potatoes and #tur turnips. Well done!",
    "Weeds grow fast in the =sea. Keep your sickle handy.",
    "Crows love fresh <crop>. A scarecrow would help.",
    "Plant <crop> early in the =sea for the best harvest.",
    "A field of ripe <crop> is a fine sight.",
    "Till the soil with your hoe before you sow the seeds.",
    "Rocks and stumps slow you down. Clear them while the =sea is young.",
    "Cut some grass for the silo. You have #fee bundles of fodder now.",
    "Every crop in the ground needs water, even on =day.",
    "My grandfather grew the sweetest <crop> in the valley.",
    "Nine squares of soil for one bag of seeds: that's the rule.",
};

constexpr std::array<std::string_view, 14> kAnimalTalk{
    "=cow gave plenty of milk today.",
    "How is =dog? He barks at everyone who comes by.",
    "=hor is growing fast. Soon you can ride him to town.",
    "You have #cow cows and #chi chickens. That's a busy barn!",
    "Brush your cows every day and they will stay happy.",
    "Chickens need feed in the trough, or they stop laying.",
    "Don't leave your animals outside when it rains.",
    "A happy cow gives the best milk. Talk to =cow now and then.",
    "Let =dog out in the morning. He loves chasing the birds.",
    "Ride =hor up the mountain road and you'll be there in no time.",
    "A new calf feels at home sooner with a bell around her neck.",
    "We all miss =dea. The old barn feels quiet now.",
    "Your barn holds #cow cows. Is there room for one more?",
    "An egg a day from each hen: #chi eggs every morning!",
};

constexpr std::array<std::string_view, 12> kFestivalTalk{
    "<festival> is coming up soon. Don't forget!",
    "Everyone gathers at <place> for <festival>.",
    "Last year's <festival> was the best in years.",
    "Will you enter the horse race again? Last time you came in #ran.",
    "The mayor says the square will be full of lights for <festival>.",
    "Bring your best <crop> to the harvest fair.",
    "I'll bake <food> for <festival>.",
    "There will be dancing until midnight!",
    "The children are practising their songs for <festival>.",
    "They hand out prizes for the biggest <crop>.",
    "Put on your nicest clothes for the dance.",
    "Meet me at <place> when the bell rings at noon.",
};

constexpr std::array<std::string_view, 14> kShopTalk{
    "Welcome to the shop! Have a look around.",
    "That comes to #pr1 G, please.",
    "You have #mon G in your wallet right now.",
    "Today's profit was #profit G. Not bad at all!",
    "New seeds arrive at the start of every =sea.",
    "A good <tool> lasts for years if you take care of it.",
    "We're closed on =day, so come by another time.",
    "The carpenter says you have #woo pieces of lumber in the shed.",
    "With #mat pieces of material you could fix that fence.",
    "Your number is =num. Please wait your turn.",
    "Milk sells for more in the =sea, you know.",
    "You've bought #num bags of seeds from us so far.",
    "Prices always go up before <festival>.",
    "Bring your <tool> to the smith and he'll make it sharper.",
};

constexpr std::array<std::string_view, 15> kVillageTalk{
    "=who was looking for you earlier.",
    "=son is getting so tall! He wants to help in the fields.",
    "Your family looks happy. I'd say #hap out of ten.",
    "The farm has come a long way: #dev% of the land is in use.",
    "You look tired. You have #sta stamina left, so go easy.",
    "Get some sleep. Tomorrow is =day and there's work to do.",
    "The stars tell me this: Maria #mar, Ann #ann and Nina #nin.",
    "As for the others, the cards say Ellen #ell and Eve #eve.",
    "You have found #lco lucky clovers so far. Keep looking!",
    "<folk> has been asking about you.",
    "Have you tried the hot spring? It does wonders after a long day.",
    "<folk> says the bridge to the mountain needs fixing.",
    "I brought you some <food>. Eat it while it's warm.",
    "Don't work too hard, =you. The farm will still be there tomorrow.",
    "Did you hear? <folk> found a rare herb up at <place>.",
};

// One topic is drawn per message, and all of that message's topic sentences come from it. A
// question may borrow one line from any topic.
constexpr std::array kTopics{
    Lines{kWeatherTalk},  Lines{kCropTalk}, Lines{kAnimalTalk},
    Lines{kFestivalTalk}, Lines{kShopTalk}, Lines{kVillageTalk},
};

// Lines with code text: a pause, a chime, a tune - words with no glyph.
constexpr std::array<std::string_view, 6> kCodeTextLines{
    "Hmm...{80} let me think.",           "La la la{9C}{9C}",  "{8A}{8B} Ding dong!",
    "Wait...{74}{74} Did you hear that?", "{A1} Cluck cluck!", "Ha ha{90}! Good one.",
};

struct QuestionPattern {
    // May hold keywords and slots.
    std::string_view text;
    // Two to five answers, each stored as its own piece; tablesWritable enforces the count.
    Lines answers;
};

constexpr std::array<std::string_view, 2> kYesNo{"Yes", "No"};
constexpr std::array<std::string_view, 2> kBuyOrNot{"Buy it", "No, thanks"};
constexpr std::array<std::string_view, 2> kSleepOrNot{"Go to bed", "Not yet"};
constexpr std::array<std::string_view, 2> kDogInOrOut{"Yes, please.", "No, let him play."};
constexpr std::array<std::string_view, 3> kShopChoices{"Buy", "Sell", "Just looking"};
constexpr std::array<std::string_view, 3> kToolChoices{"Hoe", "Sickle", "Axe"};
constexpr std::array<std::string_view, 3> kTalkChoices{"The weather", "The festival", "Nothing"};
constexpr std::array<std::string_view, 4> kSeasons{"Spring", "Summer", "Fall", "Winter"};
constexpr std::array<std::string_view, 4> kSeedChoices{"Turnip", "Potato", "Tomato", "Corn"};
constexpr std::array<std::string_view, 4> kDishChoices{"Soup", "Pie", "Bread", "Surprise me!"};
constexpr std::array<std::string_view, 5> kAnimalChoices{"Cow", "Chicken", "Horse", "Dog",
                                                         "None of them"};
constexpr std::array<std::string_view, 5> kDanceChoices{"Maria", "Ann", "Nina", "Ellen", "Eve"};
constexpr std::array<std::string_view, 5> kDayChoices{"Work the field", "Go fishing", "Visit town",
                                                      "Rest", "Cancel"};

// composeQuestion picks only among questions whose answer count fits the entries left. The
// two-answer questions keep that list non-empty even when only two answers fit.
constexpr std::array kQuestions{
    QuestionPattern{"Do you want to write in your diary?", kYesNo},
    QuestionPattern{"Will you buy this for #pr1 G?", kBuyOrNot},
    QuestionPattern{"It's getting late. Do you want to go to bed?", kSleepOrNot},
    QuestionPattern{"Shall I put =dog in the barn for the night?", kDogInOrOut},
    QuestionPattern{"Is it true you have #mon G saved up?", kYesNo},
    QuestionPattern{"What can I do for you today?", kShopChoices},
    QuestionPattern{"Which tool shall I make stronger?", kToolChoices},
    QuestionPattern{"What shall we talk about?", kTalkChoices},
    QuestionPattern{"Which season do you like best?", kSeasons},
    QuestionPattern{"Which seeds will you take?", kSeedChoices},
    QuestionPattern{"What shall I cook tonight?", kDishChoices},
    QuestionPattern{"Which animal do you want to look after?", kAnimalChoices},
    QuestionPattern{"Who will you dance with on Star Night?", kDanceChoices},
    QuestionPattern{"What do you want to do today?", kDayChoices},
};

// ---- Reading the written text ----------------------------------------------

constexpr bool isNameChar(char c) {
    // Uppercase is not a name character, so a keyword ends before a capital.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Only uppercase hex digits count, so '{8a}' is refused.
constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Maps one written character to its glyph word, or to -1. '<', '>' and any other unlisted
// character give -1, which is how an unfilled slot is caught.
constexpr int glyphWord(char c) {
    if (c >= 'a' && c <= 'z') {
        return c - 'a';
    }
    if (c >= 'A' && c <= 'Z') {
        return kFirstUpper + (c - 'A');
    }
    if (c >= '0' && c <= '9') {
        return kFirstDigit + (c - '0');
    }
    if (c == ' ') {
        return kSpace;
    }
    if (c == '-') {
        return kHyphen;
    }
    const std::size_t at = kPunctuation.find(c);
    return at == std::string_view::npos ? -1 : kFirstPunctuation + static_cast<int>(at);
}

// One stored item read from the written text at some position: a glyph, a
// line break or a code word (one word), or a keyword (three words).
struct Token {
    std::size_t length = 0;  // written characters; 0 if nothing valid starts here
    // The word for a single-word token; it is 0 and unused when `keyword` is set.
    std::uint16_t word = 0;
    // Points into kKeywords, which lives for the whole program.
    const Keyword* keyword = nullptr;
};

// `at` must lie inside `text`. A newline becomes the line break word, and a sigil must start a
// whole keyword name. A brace needs two hex digits and a closing brace three characters on; '{8A}'
// gives word 0x8A with length 4.
constexpr Token tokenAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '\n') {
        return {1, kLineBreak, nullptr};
    }
    if (c == '=' || c == '#') {
        std::size_t end = at + 1;
        while (end < text.size() && isNameChar(text[end])) {
            ++end;
        }
        for (const Keyword& keyword : kKeywords) {
            if (keyword.name == text.substr(at, end - at)) {
                return {end - at, 0, &keyword};
            }
        }
        return {};
    }
    if (c == '{') {
        // at + 3 >= size also covers a brace too close to the end to hold a '}'.
        if (at + 3 >= text.size() || text[at + 3] != '}') {
            return {};
        }
        const int high = hexValue(text[at + 1]);
        const int low = hexValue(text[at + 2]);
        // Computed before the sign checks, but only used after them.
        const int word = high * 16 + low;
        if (high < 0 || low < 0 || word < kFirstCodeWord || word > kLastCodeWord) {
            return {};
        }
        return {4, static_cast<std::uint16_t>(word), nullptr};
    }
    const int glyph = glyphWord(c);
    return glyph < 0 ? Token{} : Token{1, static_cast<std::uint16_t>(glyph), nullptr};
}

constexpr const Slot* findSlot(std::string_view name) {
    for (const Slot& slot : kSlots) {
        if (slot.name == name) {
            return &slot;
        }
    }
    return nullptr;
}

// Every line of the tables must be storable, so that a line the generator
// happens not to pick cannot hide a typing error.
constexpr bool writable(std::string_view text, bool slotsAllowed) {
    for (std::size_t at = 0; at < text.size();) {
        // When slots are not allowed, '<' goes on to tokenAt and fails there, because it has no
        // glyph.
        if (text[at] == '<' && slotsAllowed) {
            const std::size_t close = text.find('>', at);
            // A slot's name is everything up to the first '>', so '<crop>' names 'crop'.
            if (close == std::string_view::npos ||
                findSlot(text.substr(at + 1, close - at - 1)) == nullptr) {
                return false;
            }
            at = close + 1;
            continue;
        }
        const Token token = tokenAt(text, at);
        if (token.length == 0) {
            return false;
        }
        at += token.length;
    }
    return true;
}

constexpr bool allWritable(Lines lines, bool slotsAllowed = true) {
    return std::all_of(lines.begin(), lines.end(), [slotsAllowed](std::string_view line) {
        return writable(line, slotsAllowed);
    });
}

// Slot values and answers are checked with slots refused, because neither goes through fillSlots.
// Questions must also have two to five answers.
constexpr bool tablesWritable() {
    for (const Slot& slot : kSlots) {
        if (!allWritable(slot.values, false)) {
            return false;
        }
    }
    for (Lines topic : kTopics) {
        if (!allWritable(topic)) {
            return false;
        }
    }
    for (const QuestionPattern& question : kQuestions) {
        if (!writable(question.text, true) || !allWritable(question.answers, false) ||
            question.answers.size() < 2 || question.answers.size() > 5) {
            return false;
        }
    }
    return allWritable(kGreetings) && allWritable(kCodeTextLines);
}
// Any unstorable table line stops the build here instead of at run time.
static_assert(tablesWritable());

// Each token adds one word, or three for a keyword, in the order control, first, second.
void appendText(Words& words, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Token token = tokenAt(text, at);
        if (token.length == 0) {
            // Text reaching here has had its slots filled and some spaces turned into newlines.
            // Anything tokenAt refuses is reported together with the whole text.
            sample::SampleFault("sample dialogue: cannot store '" + std::string(text) + "'");
        }
        if (token.keyword != nullptr) {
            words.insert(words.end(),
                         {token.keyword->control, token.keyword->first, token.keyword->second});
        } else {
            words.push_back(token.word);
        }
        at += token.length;
    }
}

// ---- Making messages -------------------------------------------------------

// A 64-bit linear congruential generator (Knuth's MMIX constants), high bits
// out: the same sequence on every compiler and standard library.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Returns bits 33..63 of the new state, a value below 2^31; the low bits of such a generator
    // repeat with short periods.
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // Plain modulo of next(); `bound` must be nonzero.
    std::size_t below(std::size_t bound) { return next() % bound; }
    // Uses one draw; `lines` must not be empty.
    std::string_view pick(Lines lines) { return lines[below(lines.size())]; }

  private:
    std::uint64_t state_;
};

std::string fillSlots(std::string_view line, Rng& rng) {
    std::string out;
    for (std::size_t at = 0; at < line.size();) {
        // Each slot takes one draw, left to right, so the number of slots in a line shifts every
        // later draw.
        const std::size_t open = line.find('<', at);
        if (open == std::string_view::npos) {
            out += line.substr(at);
            break;
        }
        const std::size_t close = line.find('>', open);
        out += line.substr(at, open - at);
        // Checked at compile time: the slot exists.
        out += rng.pick(findSlot(line.substr(open + 1, close - open - 1))->values);
        at = close + 1;
    }
    // A slot that opens a sentence ("<folk> says ...") starts it with a capital.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

// Sentences joined with spaces and broken into lines of at most kLineWidth
// written characters (a longer word gets a line of its own).
std::string wrapLines(const std::vector<std::string>& sentences) {
    std::string out;
    // Carries across sentences, so a new sentence continues the current line after one space.
    std::size_t lineLength = 0;
    for (const std::string& sentence : sentences) {
        for (std::size_t at = 0; at < sentence.size();) {
            std::size_t end = sentence.find(' ', at);
            if (end == std::string::npos) {
                end = sentence.size();
            }
            const std::size_t length = end - at;
            // Empty words from doubled spaces are skipped.
            if (length > 0) {
                // Width counts written characters, so '=you' counts 4 and '{8A}' counts 4, though
                // they store 3 words and 1. Example: at 20 characters, a 5-letter word needs 20 +
                // 1 + 5 = 26 > 24, so it starts a new line.
                if (lineLength > 0 && lineLength + 1 + length > kLineWidth) {
                    out += '\n';
                    lineLength = 0;
                } else if (lineLength > 0) {
                    out += ' ';
                    ++lineLength;
                }
                out.append(sentence, at, length);
                lineLength += length;
            }
            // Steps past the space. At the end of a sentence this puts `at` beyond the size, which
            // ends the loop.
            at = end + 1;
        }
    }
    return out;
}

// Re-encodes the whole message from its sentences, so a length check sees any rewrapping the added
// sentence causes.
Words encodeLines(const std::vector<std::string>& sentences, std::uint16_t ending) {
    Words words;
    appendText(words, wrapLines(sentences));
    words.push_back(ending);
    return words;
}

std::size_t byteSize(const Words& words) {
    return words.size() * 2;
}

// A greeting most of the time, then lines of one topic in a shuffled order
// until the message reaches its drawn length; now and then a code-text line.
Words composeMessage(Rng& rng) {
    // The goal lies in 40..289 bytes.
    const std::size_t target = kMinMessageBytes + rng.below(kLengthSpread);
    const Lines topic = kTopics[rng.below(kTopics.size())];
    std::vector<std::string> sentences;
    // Four messages in five open with a greeting.
    if (rng.below(5) != 0) {
        sentences.push_back(fillSlots(rng.pick(kGreetings), rng));
    }
    std::vector<std::size_t> order(topic.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // A Fisher-Yates shuffle of the topic's line indices, so no line repeats within a message.
    for (std::size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[rng.below(i)]);
    }
    // The size before any topic line: the greeting plus the end word, or 2 bytes when there is no
    // greeting.
    Words words = encodeLines(sentences, kEndOfMessage);
    for (std::size_t index : order) {
        // The goal is checked before adding, so a message can end above it; for example, a goal of
        // 100 reached at 90 bytes may end at 140.
        if (byteSize(words) >= target) {
            break;
        }
        sentences.push_back(fillSlots(topic[index], rng));
        Words longer = encodeLines(sentences, kEndOfMessage);
        // A sentence that is too long is dropped, but later, shorter lines are still tried.
        if (byteSize(longer) > kMaxMessageBytes) {
            sentences.pop_back();
            continue;
        }
        words = std::move(longer);
    }
    // Drawn for every message, whether or not the line then fits.
    if (rng.below(kCodeTextOdds) == 0) {
        sentences.push_back(std::string(rng.pick(kCodeTextLines)));
        Words withCode = encodeLines(sentences, kEndOfMessage);
        if (byteSize(withCode) <= kMaxMessageBytes) {
            words = std::move(withCode);
        }
    }
    return words;
}

// A question piece and its answers, one piece each; at most maxAnswers answers.
std::vector<Words> composeQuestion(Rng& rng, std::size_t maxAnswers) {
    // Filtering before the draw means maxAnswers changes which question a given draw picks.
    std::vector<const QuestionPattern*> fitting;
    for (const QuestionPattern& question : kQuestions) {
        if (question.answers.size() <= maxAnswers) {
            fitting.push_back(&question);
        }
    }
    const QuestionPattern& question = *fitting[rng.below(fitting.size())];
    std::vector<std::string> sentences;
    // Half the questions open with a greeting, and a third add one line from a topic drawn on the
    // spot.
    if (rng.below(2) == 0) {
        sentences.push_back(fillSlots(rng.pick(kGreetings), rng));
    }
    if (rng.below(3) == 0) {
        sentences.push_back(fillSlots(rng.pick(kTopics[rng.below(kTopics.size())]), rng));
    }
    sentences.push_back(fillSlots(question.text, rng));
    std::vector<Words> pieces;
    // The question piece ends in kQuestion followed by the answer count, so a yes/no question ends
    // with kQuestion, 2.
    pieces.push_back(encodeLines(sentences, kQuestion));
    pieces.back().push_back(static_cast<std::uint16_t>(question.answers.size()));
    for (std::string_view answer : question.answers) {
        // Each answer is its own piece and takes its own entry. Answers are not slot-filled.
        pieces.push_back(encodeLines({std::string(answer)}, kEndOfMessage));
    }
    return pieces;
}

// Appends a piece, first filling up to the next bank boundary with zeros if
// the piece would otherwise cross it.
void placePiece(SampleDialogue& out, std::uint32_t blockStart, const Words& words) {
    // The absolute offset of the piece if it were placed now.
    const std::uint64_t at = blockStart + static_cast<std::uint64_t>(out.block.size());
    const std::uint64_t boundary = (at / kBankSize + 1) * kBankSize;
    // Example: with blockStart 0x10000 and 0x7FF0 bytes used, a 40-byte piece would end at
    // 0x18018, past 0x18000. The block is padded to 0x8000 bytes and the piece starts at 0x18000.
    // A piece that ends exactly on the boundary stays where it is.
    if (at + byteSize(words) > boundary) {
        out.block.resize(static_cast<std::size_t>(boundary - blockStart), 0);
    }
    // Offsets are absolute: blockStart plus the bytes before the piece.
    out.entryOffsets.push_back(static_cast<std::uint32_t>(blockStart + out.block.size()));
    for (std::uint16_t word : words) {
        // Words go out little-endian, low byte first.
        out.block.push_back(static_cast<std::uint8_t>(word & 0xFF));
        out.block.push_back(static_cast<std::uint8_t>(word >> 8));
    }
}

}  // namespace

// The same blockStart and entryCount always give the same bytes. blockStart moves only the
// padding, not the text, and an entryCount of 0 gives an empty block.
SampleDialogue BuildSampleDialogue(std::uint32_t blockStart, std::size_t entryCount) {
    Rng rng(kSeed);
    SampleDialogue out;
    out.entryOffsets.reserve(entryCount);
    while (out.entryOffsets.size() < entryCount) {
        // A question uses 1 + min(5, remaining - 1) entries, never more than remain, so the table
        // ends with exactly entryCount offsets; with 4 left, at most 3 answers fit.
        const std::size_t remaining = entryCount - out.entryOffsets.size();
        // A question needs room in the table for itself and at least two answers.
        if (remaining >= 3 && rng.below(kQuestionOdds) == 0) {
            for (const Words& piece :
                 composeQuestion(rng, std::min<std::size_t>(5, remaining - 1))) {
                placePiece(out, blockStart, piece);
            }
        } else {
            placePiece(out, blockStart, composeMessage(rng));
        }
    }
    return out;
}

}  // namespace cli

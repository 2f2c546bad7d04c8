// What a report has already told, and the other wordings its bases offer for a shared sentence:
// the report writer passes every body line through here, so that no report tells a sentence
// twice, whatever the chart.
//
// A base marks its shared sentences with wording lines, comments to every other reader, kept in
// the section where the sentence is first used (the section editor shows and saves them with it):
//
//   [5.090.7] Transiting Mars square natal Saturn
//   Mars sentence. Saturn sentence. The pair's sentence. Timing sentence.
//   /= Saturn sentence.                 a set of wordings of a shared sentence: its first one
//   /+ Another wording of it.           and the others, one a line
//   /+ A third one.
//   /~ The section's own sentence.      a set of wordings of a sentence of this section alone
//   /+ Another wording of it.
//
// A sentence (or a run of sentences) of a body line that is a wording of a set takes part in
// the set. Told in a line:
//   - a sentence that the report has told already, or that shares a run of seven words with
//     one it has told, gives way to the next wording of its set that is fresh in both ways;
//     when none is, a shared sentence ("/=") is left out and an own one ("/~") stays as it is;
//   - a sentence of no set is the section's own and stays, unless the report has told that
//     very sentence before (the same text reached again, two points in one degree): then it
//     is left out.
// Sentences of fewer than four words are no repeats; words are compared in lower case, so a
// sentence is the same whatever its punctuation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qor::interp {

// The sentences of a line, in order, each with its end (".", "!", "?", "…" and the closing
// quotes or brackets after it), the blanks between them left out. A rest without an end is the
// last sentence.
std::vector<std::string_view> SplitSentences(std::string_view line);
// The words of a text in lower case (letters, digits, "'" and "-" inside a word; a number with
// its decimal point or comma is one word).
std::vector<std::string> LowerWords(std::string_view text);

// The wording sets of one base, read from its bytes once.
class WordingSets {
public:
    explicit WordingSets(std::string_view baseBytes);

    struct Place {
        int set = 0, member = 0;
    };
    // The set and the member of the wording whose words (lower case, joined by blanks) are
    // `key`; nothing when none has them.
    const Place* Find(const std::string& key) const;
    const std::vector<std::string>& Members(int set) const {
        return sets_[static_cast<std::size_t>(set)];
    }
    bool Own(int set) const { return owns_[static_cast<std::size_t>(set)]; }
    // The most sentences a wording has.
    std::size_t Longest() const { return longest_; }

private:
    void Add(std::vector<std::string> members, bool own);

    std::vector<std::vector<std::string>> sets_;
    std::vector<bool> owns_; // a set of the section's own sentence: never left out
    std::unordered_map<std::string, Place> places_;
    std::size_t longest_ = 1;
};

class ToldSentences {
public:
    // Forgets what was told and every wording set.
    void Clear();
    // Takes the wording sets of a base (its bytes, or as read once).
    void AddWordings(std::string_view baseBytes);
    void AddWordings(std::shared_ptr<const WordingSets> sets);
    // A body line as the report tells it; nothing when none of it is left.
    std::optional<std::string> Tell(std::string_view line);

    // How many wordings of sets took another's place, and how many shared sentences and own
    // repeats were left out (for the checks).
    int Replaced() const { return replaced_; }
    int LeftOut() const { return leftOut_; }

private:
    struct Sentence {
        std::string_view text;
        std::vector<std::string> words;
    };
    static std::vector<Sentence> Cut(std::string_view text);
    // The words of sentences from..from+count, or of one, joined by blanks.
    static std::string Key(const std::vector<Sentence>& s, std::size_t from, std::size_t count);
    static std::string Key(const Sentence& s);
    static std::vector<std::uint64_t> Runs(const std::vector<std::string>& words);
    // Neither told nor sharing a run of seven words with what was told.
    bool Fresh(const std::vector<Sentence>& s) const;
    bool Told(const Sentence& s) const;
    void Remember(const std::vector<Sentence>& s);

    friend class WordingSets;
    // The sets of the bases the report reads; a wording found in several counts in the first.
    std::vector<std::shared_ptr<const WordingSets>> bases_;
    std::size_t longestWording_ = 1;         // in sentences
    std::unordered_set<std::string> told_;   // the words of every sentence told
    std::unordered_set<std::uint64_t> runs_; // every run of seven words told
    int replaced_ = 0, leftOut_ = 0;
};

} // namespace qor::interp

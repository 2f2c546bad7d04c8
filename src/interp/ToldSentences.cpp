/*
 * Stops a report from telling a sentence twice. Each body line goes through Tell, which cuts it
 * into sentences and lower-case words. It matches the longest run of sentences against the wording
 * sets of the registered bases, first base first. A run that is already told, or shares a
 * seven-word run with told text, is swapped for the set's next fresh wording, kept, or dropped. A
 * sentence outside every set is dropped only when its exact words were told. Everything kept goes
 * into `told_` and `runs_`, and that shared memory lasts until Clear.
 */
#include "interp/ToldSentences.h"

#include "core/TextLines.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace qor::interp {

namespace {

// Sentences of fewer words are never repeats; the runs compared are of this many words.
constexpr std::size_t kSentenceWords = 4;
// A sentence shorter than this has no runs at all, so it is checked only as a whole sentence.
constexpr std::size_t kRunWords = 7;

bool IsWordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == '\'' || c == 0x92 || c == '-';
}

char LowerByte(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) return static_cast<char>(c + 32);
    if (c == 0xA8) return static_cast<char>(0xB8); // Ё
    return static_cast<char>(c);
}

bool EndsSentence(char c) {
    return c == '.' || c == '!' || c == '?' || c == '\x85'; // 0x85: "…"
}

// Quotes and brackets that may close a sentence after its end: " ' ) » ” ’.
bool ClosesSentence(char c) {
    return c == '"' || c == '\'' || c == ')' || c == '\xBB' || c == '\x94' || c == '\x92';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// An end mark counts only when blanks or the end of the line follow it with its closers. "A.B"
// stays one piece, which keeps "3.5" and "e.g." inside a sentence. "He won. \"Yes!\" Go" gives "He
// won.", "\"Yes!\"" and "Go".
std::vector<std::string_view> SplitSentences(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    const auto skipBlanks = [&](std::size_t i) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        return i;
    };
    from = skipBlanks(0);
    for (std::size_t i = from; i < line.size(); ++i) {
        if (!EndsSentence(line[i])) continue;
        std::size_t end = i + 1;
        while (end < line.size() && (EndsSentence(line[end]) || ClosesSentence(line[end]))) ++end;
        // An end mark glued to the next text is no end; scanning resumes after its closers.
        if (end < line.size() && !IsBlank(line[end])) {
            i = end - 1;
            continue;
        }
        out.push_back(line.substr(from, end - from));
        from = skipBlanks(end);
        // The loop's ++i makes the next check start at `from`, the first byte of the next
        // sentence.
        i = from - 1;
    }
    std::size_t last = line.size();
    while (last > from && IsBlank(line[last - 1])) --last;
    // Trailing blanks are dropped, and a line of blanks alone gives no sentence.
    if (last > from) out.push_back(line.substr(from, last - from));
    return out;
}

std::vector<std::string> LowerWords(std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    const auto close = [&] {
        // "-" or "'" alone is no word
        if (cur.find_first_not_of("-'\x92") != std::string::npos) out.push_back(cur);
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // a decimal point or comma between digits keeps a number one word: "3.5", "3,5"
        const bool inNumber = (ch == '.' || ch == ',') && !cur.empty() &&
                              std::isdigit(static_cast<unsigned char>(cur.back())) &&
                              i + 1 < text.size() &&
                              std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (inNumber || IsWordByte(static_cast<unsigned char>(ch)))
            cur += LowerByte(static_cast<unsigned char>(ch));
        else
            close();
    }
    close();
    return out;
}

std::vector<ToldSentences::Sentence> ToldSentences::Cut(std::string_view text) {
    std::vector<Sentence> out;
    // Each sentence's text is a view into `text`, so the caller must keep `text` alive while the
    // sentences are used.
    for (std::string_view s : SplitSentences(text)) out.push_back({s, LowerWords(s)});
    return out;
}

// Punctuation never reaches a key. "Mars rises!" and "It is late." give "mars rises it is late",
// which is the same key that "Mars rises. It is late" gives.
std::string ToldSentences::Key(const std::vector<Sentence>& s, std::size_t from,
                               std::size_t count) {
    std::string key;
    for (std::size_t i = from; i < from + count; ++i)
        for (const std::string& w : s[i].words) {
            if (!key.empty()) key += ' ';
            key += w;
        }
    return key;
}

std::vector<std::uint64_t> ToldSentences::Runs(const std::vector<std::string>& words) {
    std::vector<std::uint64_t> out;
    if (words.size() < kRunWords) return out;
    std::vector<std::uint64_t> h;
    h.reserve(words.size());
    for (const std::string& w : words) h.push_back(std::hash<std::string>{}(w));
    // Each window of seven consecutive word hashes is folded in order, so a ten-word sentence
    // gives four runs. Runs never cross sentences, because each sentence is hashed alone.
    for (std::size_t i = 0; i + kRunWords <= h.size(); ++i) {
        std::uint64_t r = 1469598103934665603ull;
        for (std::size_t k = i; k < i + kRunWords; ++k) r = (r ^ h[k]) * 1099511628211ull;
        out.push_back(r);
    }
    return out;
}

std::string ToldSentences::Key(const Sentence& s) {
    std::string key;
    for (const std::string& w : s.words) {
        if (!key.empty()) key += ' ';
        key += w;
    }
    return key;
}

bool ToldSentences::Told(const Sentence& s) const {
    return s.words.size() >= kSentenceWords && told_.count(Key(s)) > 0;
}

bool ToldSentences::Fresh(const std::vector<Sentence>& s) const {
    for (const Sentence& one : s) {
        if (Told(one)) return false;
        for (std::uint64_t r : Runs(one.words))
            if (runs_.count(r)) return false;
    }
    return true;
}

// A sentence of four to six words enters only `told_`; one of seven or more words enters both
// sets.
void ToldSentences::Remember(const std::vector<Sentence>& s) {
    for (const Sentence& one : s) {
        if (one.words.size() >= kSentenceWords) told_.insert(Key(one));
        for (std::uint64_t r : Runs(one.words)) runs_.insert(r);
    }
}

void ToldSentences::Clear() {
    bases_.clear();
    // Reset to 1 so that the next AddWordings calls set the longest wording again.
    longestWording_ = 1;
    told_.clear();
    runs_.clear();
    replaced_ = leftOut_ = 0;
}

WordingSets::WordingSets(std::string_view baseBytes) {
    TextLineScanner lines(baseBytes);
    std::string_view line;
    std::vector<std::string> set;
    bool own = false;
    // The wording is the text after the two marker bytes, with the blanks that follow them
    // skipped.
    const auto wording = [](std::string_view l) {
        std::size_t i = 2;
        while (i < l.size() && IsBlank(l[i])) ++i;
        return std::string(l.substr(i));
    };
    const auto marker = [](std::string_view l, char c) {
        return l.size() >= 2 && l[0] == '/' && l[1] == c;
    };
    // "/=" or "/~" opens a set, and "/+" adds to it only while a set is open. Any other line,
    // including a stray "/+" with no set open, closes the current set and is otherwise ignored.
    while (lines.Next(line)) {
        if (marker(line, '+') && !set.empty()) {
            set.push_back(wording(line));
            continue;
        }
        if (!set.empty()) Add(std::move(set), own);
        set.clear();
        if (marker(line, '=') || marker(line, '~')) {
            own = line[1] == '~';
            set.push_back(wording(line));
        }
    }
    if (!set.empty()) Add(std::move(set), own);
}

// Drops a member that has no words, and a member with the same key as an earlier one in this set.
// A Place's member index therefore points into `kept`, not into `members`.
void WordingSets::Add(std::vector<std::string> members, bool own) {
    std::vector<std::string> kept;
    std::vector<std::string> keys;
    for (std::string& m : members) {
        const auto cut = ToldSentences::Cut(m);
        std::string key = ToldSentences::Key(cut, 0, cut.size());
        if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        longest_ = std::max(longest_, cut.size());
        keys.push_back(std::move(key));
        kept.push_back(std::move(m));
    }
    if (kept.empty()) return;
    const int set = static_cast<int>(sets_.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        places_.emplace(keys[i], Place{set, static_cast<int>(i)}); // the first set keeps it
    sets_.push_back(std::move(kept));
    owns_.push_back(own);
}

const WordingSets::Place* WordingSets::Find(const std::string& key) const {
    const auto it = places_.find(key);
    return it == places_.end() ? nullptr : &it->second;
}

void ToldSentences::AddWordings(std::string_view baseBytes) {
    AddWordings(std::make_shared<const WordingSets>(baseBytes));
}

void ToldSentences::AddWordings(std::shared_ptr<const WordingSets> sets) {
    if (!sets) return;
    // Tell never looks for a run of sentences longer than the longest wording of any base.
    longestWording_ = std::max(longestWording_, sets->Longest());
    bases_.push_back(std::move(sets));
}

std::optional<std::string> ToldSentences::Tell(std::string_view line) {
    std::size_t lead = 0;
    while (lead < line.size() && IsBlank(line[lead])) ++lead;
    // Leading blanks are cut off here and put back in front of a changed line.
    const std::vector<Sentence> s = Cut(line.substr(lead));
    std::vector<std::string> out;
    bool changed = false;
    for (std::size_t i = 0; i < s.size();) {
        // The longest run of sentences from here that is a wording of a set.
        const WordingSets* sets = nullptr;
        const WordingSets::Place* place = nullptr;
        // Tries the longest span first. With a longest wording of 2 and sentences a, b, c, it
        // tries "a b" and then "a" at position 0.
        std::size_t len = std::min(longestWording_, s.size() - i);
        for (; len > 0; --len) {
            const std::string key = Key(s, i, len);
            for (const auto& b : bases_)
                if ((place = b->Find(key))) {
                    sets = b.get();
                    break;
                }
            if (place) break;
        }
        if (place) {
            const std::vector<Sentence> unit(s.begin() + static_cast<std::ptrdiff_t>(i),
                                             s.begin() + static_cast<std::ptrdiff_t>(i + len));
            if (Fresh(unit)) {
                Remember(unit);
                // Copies from the first sentence's start to the last one's end, so the original
                // spacing inside a matched span is kept.
                const char* from = unit.front().text.data();
                out.emplace_back(from, unit.back().text.data() + unit.back().text.size() - from);
            } else {
                changed = true;
                const auto& set = sets->Members(place->set);
                bool found = false;
                // Tries the other members in order after this one, wrapping around. With three
                // members and this one at index 2, it tries 0 and then 1.
                for (std::size_t k = 1; k < set.size() && !found; ++k) {
                    const std::string& other =
                        set[(static_cast<std::size_t>(place->member) + k) % set.size()];
                    const auto cut = Cut(other);
                    if (!Fresh(cut)) continue;
                    Remember(cut);
                    out.push_back(other);
                    found = true;
                }
                if (found) {
                    ++replaced_;
                } else if (sets->Own(place->set)) {
                    // the section's own sentence stays when no other wording is fresh
                    Remember(unit);
                    const char* from = unit.front().text.data();
                    out.emplace_back(from,
                                     unit.back().text.data() + unit.back().text.size() - from);
                } else {
                    ++leftOut_;
                }
            }
            i += len;
            continue;
        }
        if (Told(s[i])) {
            changed = true;
            ++leftOut_;
        } else {
            Remember({s[i]});
            out.emplace_back(s[i].text);
        }
        ++i;
    }
    // An unchanged line comes back byte for byte, trailing blanks included.
    if (!changed) return std::string(line);
    if (out.empty()) return std::nullopt;
    // A changed line is rebuilt as its leading blanks followed by the kept pieces joined by single
    // blanks.
    std::string text(line.substr(0, lead));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) text += ' ';
        text += out[i];
    }
    return text;
}

} // namespace qor::interp

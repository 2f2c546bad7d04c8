// Typing into a fixed-shape edit (a date, a zone, a latitude) in overtype mode: the field's
// own rule takes each key; the edit only shows what the rule made of its text and caret.
#pragma once

#include <functional>
#include <string>

namespace qor::ui {

class TEdit;

// A field's rule for one key (a virtual-key code): changes the text and the 1-based caret,
// and answers whether the key belongs to the field.
using OvertypeRule = std::function<bool(std::string& text, int& caret, int key)>;

// A rule written over a field record with the members `text` and `caret` (as the birth data's
// fields are), as an edit takes it.
template <class Field, class Rule> OvertypeRule OvertypeRuleOver(Rule rule) {
    return [rule](std::string& text, int& caret, int key) {
        Field f{text, caret};
        const bool took = rule(f, key);
        text = f.text;
        caret = f.caret;
        return took;
    };
}

// One key typed into `e`: `caret` is the edit's 1-based caret, which the window keeps; a key
// the rule takes is cleared. The text is set only when it changed, so the edit's change
// handler fires only then.
void OvertypeEditKey(TEdit* e, const OvertypeRule& rule, int& caret, int& key);

} // namespace qor::ui

#include "ui/OvertypeEdit.h"

#include "ui/Components.h"

namespace qor::ui {

void OvertypeEditKey(TEdit* e, const OvertypeRule& rule, int& caret, int& key) {
    std::string text = e->Text();
    const std::string before = text;
    int at = caret;
    if (rule(text, at, key)) key = 0;
    if (text != before) e->SetText(text);
    // After the text: a change handler that moves the window's caret does not win over the key.
    caret = at;
    e->setCursorPosition(caret - 1);
}

} // namespace qor::ui

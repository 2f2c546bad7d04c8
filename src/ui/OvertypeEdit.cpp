#include "ui/OvertypeEdit.h"

#include "ui/Components.h"

namespace qor::ui {

void OvertypeEditKey(TEdit* e, FieldShape shape, int& caret, int& key) {
    FieldEdit f{e->Text(), caret};
    const std::string before = f.text;
    if (OvertypeKey(shape, f, key)) key = 0;
    if (f.text != before) e->SetText(f.text);
    caret = f.caret;
    e->setCursorPosition(caret - 1);
}

} // namespace qor::ui

/*
 * Connects fixed-shape edits to the core's overtype rules. Each key is applied to a copy of the
 * text and caret, and the text is written back only when it changed. The window's shared 1-based
 * caret is kept in step with the widget's 0-based cursor.
 */
#include "ui/OvertypeEdit.h"

#include "core/KeyCodes.h"
#include "ui/Components.h"

namespace qor::ui {

void OvertypeEditKey(TEdit* e, FieldShape shape, int& caret, int& key) {
    FieldEdit f{e->Text(), caret};
    const std::string before = f.text;
    // A key the rules take becomes 0, so no default handling follows.
    if (OvertypeKey(shape, f, key)) key = 0;
    if (f.text != before) e->SetText(f.text);
    caret = f.caret;
    e->setCursorPosition(caret - 1);
}

void MakeOvertypeField(TEdit* e, FieldShape shape, int& caret, std::function<void()> typed) {
    e->setReadOnly(true);
    e->OnKeyDown = [e, shape, &caret, typed = std::move(typed)](int& key, Shift) {
        if (key == vk::Return || key == vk::Up || key == vk::Down || key == vk::Tab ||
            key == vk::Escape || key == vk::F1 || key == 0)
            return;
        const std::string before = e->Text();
        OvertypeEditKey(e, shape, caret, key);
        if (typed && e->Text() != before) typed();
    };
    auto toStart = [e, &caret] {
        caret = 1;
        e->setCursorPosition(0);
    };
    e->OnEnter = toStart;
    e->OnClick = toStart;
}

} // namespace qor::ui

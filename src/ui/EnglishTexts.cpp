/*
 * Reads English.txt once, checks that every non-blank line is an entry, and lays its texts over
 * the live windows. LoadEnglishTexts does this for all windows and ApplyEnglishToForm for the
 * section of one window. Both get their lines from Lines, which caches the lines and an ok flag
 * and reports a damaged file only on the first call. Each entry becomes a "Form,Component" key,
 * which SetComponentText splits and applies according to the component's kind.
 * EnglishCoverageProblems separately compares a list of lines with the forms and their components.
 */
#include "ui/EnglishTexts.h"

#include "core/DamagedFiles.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <cctype>
#include <map>
#include <set>

namespace qor::ui {

namespace {

// Looked up through s_.DataPath, not as a bare relative path.
constexpr const char* kFileName = "English.txt";

// List texts (combo items, radio-group caption and items, tabs) are split on "," by NextFields.
std::vector<std::string> CommaFields(const std::string& text) {
    return NextFields(text, ',');
}

// Callers skip blank lines before calling this, so line[0] always exists here.
bool IsFormLine(const std::string& line) {
    return line[0] != ' ' && line[0] != '\t';
}

// A line of the file: optional blanks, a name of letters, digits and "_" (with "\Hint" for a
// hint), then ";".
bool IsEntryLine(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    const std::size_t start = i;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        ++i;
    // The name must be non-empty and must not start with a digit. For example, " OKBtn\Hint;Ok"
    // passes: i stops after "OKBtn", skips "\Hint" and lands on ";". "9Btn;x" fails.
    if (i == start || std::isdigit(static_cast<unsigned char>(line[start]))) return false;
    if (line.compare(i, 5, "\\Hint") == 0) i += 5;
    return i < line.size() && line[i] == ';';
}

// One line: its name part (form or component, "\Hint" included) and its text.
void SplitEntry(const std::string& line, std::string& name, std::string& text) {
    // The name is the first ";" field; the text is the second field, which also stops at the next
    // ";", so "Main;Title;x" gives the text "Title".
    name = CutField(line, ';', 0);
    text = CutField(CutFieldRaw(line, ';', 1), ';', 0);
}

// Tests single bytes, so it assumes the window texts are in a single-byte code page; one matching
// byte anywhere is enough.
bool HasCyrillic(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xC0 || c == 0xA8 || c == 0xB8) return true;
    return false;
}

} // namespace

EnglishTexts::EnglishTexts(ProgramState& s, FormScreen& screen) : s_(s), screen_(screen) {}

// Only the first call reads and checks the file. Later calls just hand back the cached lines and
// result, so a damaged file is reported once per object.
bool EnglishTexts::Lines(const std::vector<std::string>*& lines) {
    if (!read_) {
        read_ = true;
        std::string bytes;
        const IoResult r = ReadFileBytes(s_.DataPath(kFileName), bytes);
        lines_ = SplitTextLines(bytes);
        // Bytes that are no text, or a line that is no entry ("Name;text" or, indented,
        // "Component;text" / "Component\Hint;text"), make the whole file unused: no garbage
        // becomes a caption. A file cut short gives its whole lines.
        std::string damage = r.ok() ? TextFileDamage(s_, bytes) : std::string();
        // Any NUL byte marks the file as not text, so none of its lines is used.
        bool entries = bytes.find('\0') == std::string::npos;
        if (!damage.empty() && entries && !lines_.empty()) lines_.pop_back();
        for (std::size_t i = 0; entries && i < lines_.size(); ++i)
            if (!Trim(lines_[i]).empty() && !IsEntryLine(lines_[i])) {
                entries = false;
                damage = "line " + std::to_string(i + 1) + " is no window text";
            }
        // A file without a single window text (empty, cut to nothing, another file) is as
        // damaged as one that cannot be read.
        bool whole = false;
        for (const std::string& l : lines_) {
            if (Trim(l).empty()) continue;
            std::string name, text;
            SplitEntry(l, name, text);
            // At least one line must have a non-blank name and a non-empty text.
            whole = whole || (!Trim(name).empty() && !text.empty());
        }
        ok_ = r.ok() && entries && whole;
        // reported here, once: later windows quietly keep their texts
        if (!ok_) {
            lines_.clear();
            ReportDamagedFile(s_, kFileName,
                              !r.ok()           ? ReadProblemText(s_, r)
                              : !damage.empty() ? damage
                                                : "the file holds no window texts",
                              "The windows keep their Russian texts");
        } else if (!damage.empty()) {
            ReportDamagedFile(s_, kFileName, damage,
                              "Its last line is left out and the other texts are applied");
        }
    }
    // Points at the member lines_, which is emptied on failure; the pointer stays valid as long as
    // this object lives.
    lines = &lines_;
    return ok_;
}

bool EnglishTexts::LoadEnglishTexts() {
    const std::vector<std::string>* lines = nullptr;
    if (!Lines(lines)) return false;
    std::string form;
    for (const auto& line : *lines) {
        if (Trim(line).empty()) continue;
        std::string name, text;
        SplitEntry(line, name, text);
        // A form line sets the current form and its caption; the component lines after it belong
        // to that form. A component line before any form line is keyed to an empty form name.
        if (IsFormLine(line)) {
            form = name;
            SetComponentText(form + ",", text);
        } else {
            SetComponentText(form + "," + name, text);
        }
    }
    // Set only when the file passed Lines; on failure the flag is left as it was.
    s_.EnglishMode = true;
    return true;
}

// Applies only the first section named formName; the next form line after that section ends the
// scan.
void EnglishTexts::ApplyEnglishToForm(const std::string& formName) {
    const std::vector<std::string>* lines = nullptr;
    if (!Lines(lines)) return;
    bool inSection = false;
    for (const auto& line : *lines) {
        if (Trim(line).empty()) continue;
        std::string name, text;
        SplitEntry(line, name, text);
        if (IsFormLine(line)) {
            if (inSection) break;
            if (name != formName) continue;
            inSection = true;
            SetComponentText(formName + ",", text);
        } else if (inSection) {
            SetComponentText(formName + "," + name, text);
        }
    }
}

// For example, "Main,OKBtn\Hint" gives form "Main", component "OKBtn" and hint true; "Main," or a
// key without a comma sets the caption.
void EnglishTexts::SetComponentText(const std::string& key, const std::string& text) {
    const auto comma = key.find(',');
    const std::string formName = key.substr(0, comma);
    std::string component = comma == std::string::npos ? std::string() : key.substr(comma + 1);
    bool hint = false;
    // The part after a backslash is always cut from the component name; hint is set only when that
    // part is exactly "Hint".
    if (const auto bs = component.find('\\'); bs != std::string::npos) {
        hint = component.substr(bs + 1) == "Hint";
        component.erase(bs);
    }
    // Every open form with that name receives the text.
    for (TForm* f : screen_.Forms()) {
        if (f->Name() != formName) continue;
        if (component.empty()) {
            // An empty caption text leaves the window title unchanged.
            if (!text.empty()) f->SetCaption(text);
            continue;
        }
        const Component* c = f->FindComponent(component);
        if (!c) continue;
        const auto items = CommaFields(text);
        switch (c->kind) {
        case Kind::Label:
            if (hint)
                SetHint(c->object, text);
            else
                c->as<TLabel>()->SetCaption(text);
            break;
        case Kind::Edit:
            c->as<TEdit>()->SetText(text);
            break;
        case Kind::Memo:
            if (MemoAccess* m = MemoOf(*c)) m->SetText(text);
            break;
        case Kind::ComboBox: {
            // A text that is one of the items becomes the same item of the new list: code
            // reads these boxes by the item's place, which the old text would no longer have.
            auto* box = c->as<TComboBox>();
            // The index is taken before the items are replaced. A box showing its second item
            // shows the new second item afterwards, for example "B" for the text "A,B,C".
            const int shown = box->IndexOf(box->Text());
            for (std::size_t i = 0; i < items.size(); ++i)
                box->SetItem(static_cast<int>(i), items[i]);
            // Items past the new list's length keep their old texts, and a shown text that is not
            // an item is left as it is.
            if (shown >= 0 && static_cast<std::size_t>(shown) < items.size())
                box->SetText(items[static_cast<std::size_t>(shown)]);
            break;
        }
        case Kind::GroupBox:
            c->as<TGroupBox>()->SetCaption(text);
            break;
        case Kind::SpeedButton:
            if (hint)
                SetHint(c->object, text);
            else
                c->as<TSpeedButton>()->SetCaption(text);
            break;
        case Kind::Button:
            c->as<TButton>()->SetCaption(text);
            break;
        case Kind::RadioButton:
            c->as<TRadioButton>()->SetCaption(text);
            break;
        case Kind::CheckBox:
            c->as<TCheckBox>()->SetCaption(text);
            break;
        case Kind::RadioGroup: {
            auto* g = c->as<TRadioGroup>();
            // The first field is the group's caption and the rest are its items, so
            // "Mode,Fast,Slow" gives caption "Mode" and items 0 "Fast" and 1 "Slow".
            if (!items.empty()) g->SetCaption(items[0]);
            for (std::size_t i = 1; i < items.size(); ++i)
                g->SetItem(static_cast<int>(i - 1), items[i]);
            break;
        }
        case Kind::TrackBar: {
            auto* t = c->as<TTrackBar>();
            const int before = t->Position();
            t->SetPosition(StrToIntDef0(text));
            // When the position did not change, OnChange is called directly so its handler still
            // runs after the text is applied.
            if (t->Position() == before && t->OnChange) t->OnChange();
            break;
        }
        case Kind::SpinEdit:
            c->as<TSpinEdit>()->SetValue(StrToIntDef0(text));
            break;
        case Kind::TabControl:
            // Only as many tabs as there are items are renamed; later tabs keep their texts.
            for (std::size_t i = 0; i < items.size(); ++i)
                c->as<TTabControl>()->SetTab(static_cast<int>(i), items[i]);
            break;
        case Kind::MenuItem:
            c->as<TMenuItem>()->SetCaption(text);
            break;
        default:
            break;
        }
    }
}

std::vector<std::string> EnglishCoverageProblems(const std::vector<TForm*>& forms,
                                                 const std::vector<std::string>& lines,
                                                 bool otherWindows) {
    std::vector<std::string> problems;
    std::map<std::string, const TForm*> byName;
    // When two forms share a name, the later one in forms is the one checked.
    for (const TForm* f : forms) byName[f->Name()] = f;

    // what the lines give: "Form," for captions, "Form,Comp" and "Form,Comp\Hint"
    std::set<std::string> given;
    std::string form;
    bool opened = false;
    std::set<std::string> sections;
    for (const auto& line : lines) {
        if (Trim(line).empty()) continue;
        std::string name, text;
        SplitEntry(line, name, text);
        if (IsFormLine(line)) {
            form = name;
            opened = true;
            given.insert(form + ",");
            // A form name that opens a second section is reported each time it repeats.
            if (!sections.insert(form).second) problems.push_back(form + ": a second section");
            if (!byName.contains(form) && !otherWindows)
                problems.push_back(form + ": no such window");
            continue;
        }
        // A component line before any form line is only reported and adds nothing to given.
        if (!opened) {
            problems.push_back(Trim(line) + ": before the first window");
            continue;
        }
        given.insert(form + "," + name);
        const auto it = byName.find(form);
        // A name ending in "\Hint" is looked up without that suffix.
        std::string component = name.substr(0, name.find('\\'));
        // Components are checked only for sections whose form is in forms.
        if (it != byName.end() && !it->second->FindComponent(component))
            problems.push_back(form + "," + name + ": no such component");
    }

    for (const TForm* f : forms) {
        const std::string n = f->Name();
        // A caption without Cyrillic bytes needs no line.
        if (HasCyrillic(f->Caption()) && !given.contains(n + ","))
            problems.push_back(n + ": no English caption");
        for (const auto& c : f->Components()) {
            const std::string key = n + "," + c.Name();
            // Edit, memo and panel texts are never counted, but their items below still are.
            const bool translatable =
                c.kind != Kind::Edit && c.kind != Kind::Memo && c.kind != Kind::Panel;
            bool russian = translatable && HasCyrillic(ComponentText(c));
            for (const auto& item : ComponentItems(c)) russian = russian || HasCyrillic(item);
            if (russian && !given.contains(key)) problems.push_back(key + ": no English text");
            // Hints are required only of labels and speed buttons. A "Comp\Hint" line covers the
            // hint alone, not the component's text.
            if ((c.kind == Kind::Label || c.kind == Kind::SpeedButton) &&
                HasCyrillic(HintOf(c.object)) && !given.contains(key + "\\Hint"))
                problems.push_back(key + ": no English hint");
        }
    }
    return problems;
}

} // namespace qor::ui

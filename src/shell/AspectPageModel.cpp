/*
 * Keeps the aspect pages: the tab names and the current page name, bound to the "KartForm" state
 * lines. It also holds the current lines and the table read from them, which Put republishes with
 * Changed. Start maps default page names to the language in use before LoadPage reads the page.
 * SaveLines writes only to the page that was actually read. PageOfKind gives the page chosen for
 * natal or double charts, cached until its name, time or size changes.
 */
#include "shell/AspectPageModel.h"

#include "core/Strings.h"
#include "core/Text.h"

namespace qor::shell {

namespace {

// The default pages in both languages, in their tab order: natal, transit, horary.
constexpr const char* kDefaultPagesRu[] = {"Натал", "Транзит", "Хорар"};
constexpr const char* kDefaultPagesEn[] = {"Natal", "Transit", "Horary"};

// Names are compared through SamePageName, so "natal" finds the "Natal" tab.
int TabOfName(const std::vector<std::string>& tabs, const std::string& name) {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (AspectPages::SamePageName(tabs[static_cast<std::size_t>(i)], name)) return i;
    return -1;
}

// The tabs as the state lines keep them: each name followed by ";".
std::string TabsText(const std::vector<std::string>& tabs) {
    std::string v;
    for (const std::string& t : tabs) v += t + ";";
    return v;
}

} // namespace

// Starts from the Russian default tabs with the first of them as the page, and an empty table
// until a page is loaded.
AspectPages::AspectPages()
    : SettingsObject("KartForm"), tabs_(DefaultPages(false)), page_(Cp(kDefaultPagesRu[0])),
      table_(std::make_shared<const AspDefTable>()) {
    DeclareCoded(
        "AspTabControl", &tabs_, [this] { return TabsText(tabs_); },
        [this](const std::string& t) { tabs_ = NextFields(t, ';'); });
    Declare("AspectLetterEdit", page_);
}

bool AspectPages::SamePageName(const std::string& a, const std::string& b) {
    return UpperCaseCp(a) == UpperCaseCp(b);
}

std::vector<std::string> AspectPages::DefaultPages(bool english) {
    std::vector<std::string> out;
    for (int k = 0; k < 3; ++k)
        out.push_back(english ? std::string(kDefaultPagesEn[k]) : Cp(kDefaultPagesRu[k]));
    return out;
}

void AspectPages::SetTabs(std::vector<std::string> tabs) {
    // An equal value is not pushed, so bound controls see no change.
    if (tabs == tabs_) return;
    tabs_ = std::move(tabs);
    Pushed(&tabs_);
}

void AspectPages::SetPage(std::string name) {
    if (name == page_) return;
    page_ = std::move(name);
    Pushed(&page_);
}

// An empty `loaded_` means no page was read yet, so nothing may be saved.
bool AspectPages::PageRead() const {
    return !loaded_.empty() && SamePageName(loaded_, page_);
}

void AspectPages::Put(std::vector<std::string> lines) {
    // The table is read into a fresh object before anything is replaced. Readers holding the old
    // shared table keep it unchanged.
    auto table = std::make_shared<AspDefTable>();
    ReadAspectTable(*table, lines);
    lines_ = std::move(lines);
    table_ = std::move(table);
    Changed.Emit();
}

void AspectPages::Take(std::vector<std::string> lines) {
    Put(std::move(lines));
}

// A blank name gives the default tab at `defaultIndex`. A name that is a tab gives that tab, and a
// default name in either language gives this language's default. In English with tabs Natal,
// Transit and Horary, "Транзит" gives 1.
int AspectPages::PageTab(bool english, const std::string& name, int defaultIndex) const {
    const std::vector<std::string> defaults = DefaultPages(english);
    if (Trim(name).empty())
        return defaultIndex >= 0 && defaultIndex < 3
                   ? TabOfName(tabs_, defaults[static_cast<std::size_t>(defaultIndex)])
                   : -1;
    if (const int i = TabOfName(tabs_, name); i >= 0) return i;
    // A default page named in the other language is the same page of this one.
    for (int k = 0; k < 3; ++k)
        if (SamePageName(name, Cp(kDefaultPagesRu[k])) || SamePageName(name, kDefaultPagesEn[k]))
            return TabOfName(tabs_, defaults[static_cast<std::size_t>(k)]);
    return -1;
}

bool AspectPages::LoadPage(ProgramState& s) {
    // Without held lines, the built-in lines of the language are used.
    std::vector<std::string> lines = lines_.empty() ? BuiltInAspectLines(s.EnglishMode) : lines_;
    AspDefTable scratch;
    const std::string page = page_;
    const bool ok = qor::LoadAspectPage(s, page, scratch, lines);
    if (ok) {
        loaded_ = page;
        FailedAutoPage.clear();
    }
    // Put runs even when loading fails, so listeners see the lines in force either way.
    Put(std::move(lines));
    return ok;
}

// The tabs are settled first because PageTab searches `tabs_`; the page is loaded last, under its
// settled name.
void AspectPages::Start(ProgramState& s, NatalSettings& natal) {
    // A window-less start in English names the default pages as the English window does.
    if (s.EnglishMode && tabs_ == DefaultPages(false)) SetTabs(DefaultPages(true));
    // A page kept from the other language's default names its page of this language.
    if (const int tab = PageTab(s.EnglishMode, page_, 0); tab >= 0)
        SetPage(tabs_[static_cast<std::size_t>(tab)]);
    // So do the pages chosen by chart kind.
    for (const auto& [field, kind] : {std::pair{&KartOptions::NatalTabEdit, 0},
                                      std::pair{&KartOptions::TransTabEdit, 1}}) {
        const std::string name = natal.Get().*field;
        if (Trim(name).empty()) continue;
        if (const int t = PageTab(s.EnglishMode, name, kind); t >= 0)
            natal.Set(field, tabs_[static_cast<std::size_t>(t)]);
    }
    LoadPage(s);
}

bool AspectPages::SaveLines(ProgramState& s, std::vector<std::string> lines) {
    // Saving needs the current page to be the one that was read.
    if (PageRead() && qor::SaveAspectPage(s, loaded_, lines)) {
        Put(std::move(lines));
        return true;
    }
    // Not saved: what the page's file holds stays in force.
    if (auto held = loaded_.empty() ? std::nullopt : ReadAspectPageFile(s, loaded_))
        Put(std::move(*held));
    else
        Put(lines_);
    return false;
}

void AspectPages::PageRenamed(const std::string& from, const std::string& to) {
    // Keeps PageRead true after the page that was read is renamed.
    if (SamePageName(loaded_, from)) loaded_ = to;
}

int AspectPages::TabOfKind(bool english, const KartOptions& o, bool doubleChart) const {
    if (!o.DfOrbBox) return -1;
    return PageTab(english, doubleChart ? o.TransTabEdit : o.NatalTabEdit, doubleChart ? 1 : 0);
}

std::shared_ptr<const AspDefTable> AspectPages::PageOfKind(const ProgramState& s, const KartOptions& o,
                                                          bool doubleChart) {
    const int tab = TabOfKind(s.EnglishMode, o, doubleChart);
    if (tab < 0) return nullptr;
    const std::string& name = tabs_[static_cast<std::size_t>(tab)];
    // Also null when the kind's page is the current page.
    if (SamePageName(name, page_)) return nullptr;
    // Read again only when the name or the file changed: the snapshot asks at every pass.
    std::error_code ec;
    const fs::path path = s.DataPath(qor::AspectFileName(name));
    const auto stamp = fs::last_write_time(path, ec);
    const std::uintmax_t size = ec ? 0 : fs::file_size(path, ec);
    KindPage& k = kindPage_;
    // An error reading the time or size always forces a new read. A failed read leaves the cached
    // table null with stamp and size unset, so the next call tries again.
    if (k.name != name || ec || k.stamp != stamp || k.size != size) {
        k = KindPage{};
        k.name = name;
        if (auto lines = ReadAspectPageFile(s, name); lines && !ec) {
            auto table = std::make_shared<AspDefTable>();
            ReadAspectTable(*table, *lines);
            k.table = std::move(table);
            k.stamp = stamp;
            k.size = size;
        }
    }
    return k.table;
}

} // namespace qor::shell

// The aspect pages as the program holds them: the page names (the tabs of the natal-chart
// settings' aspect tab), the page chosen (AspectLetterEdit) and the page in force, its lines as
// its file "Aspects\<page>.asp" holds them and the definitions they parse to, shared by pointer
// with every snapshot taken while they are in force. Also the page the chart kind asks for,
// read beside the page in force.
//
// The names load and save with the natal-chart settings' lines (form "KartForm"), the page
// with its own file. The settings window binds its tabs and page edit to it; without the window
// it holds the same values. `Changed` says a change of the names or of the page in force.
#pragma once

#include "core/Aspects.h"
#include "shell/Settings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qor::shell {

class AspectPages : public SettingsObject {
public:
    AspectPages();

    // The page names in tab order, and the page chosen.
    const std::vector<std::string>& Tabs() const { return tabs_; }
    const std::string& Page() const { return page_; }
    void SetTabs(std::vector<std::string> tabs);
    void SetPage(std::string name);

    // The page in force: its lines and its definitions (immutable, replaced as a whole).
    const std::vector<std::string>& PageLines() const { return lines_; }
    const AspDefTable& Table() const { return *table_; }
    const std::shared_ptr<const AspDefTable>& SharedTable() const { return table_; }
    // The page whose file the lines are ("" while none was read).
    const std::string& Loaded() const { return loaded_; }
    // The lines in force are the file of the page chosen.
    bool PageRead() const;

    // Puts lines in force without a file (the built-in page before a page is read).
    void Take(std::vector<std::string> lines);
    // Reads the page chosen (a missing file starts as a copy of the lines in force, the
    // built-in page when there are none); a page that cannot be read is said so and the lines
    // in force stay. True when read.
    bool LoadPage(ProgramState& s);
    // The start: a name kept from the other language's default pages names the page of this
    // language (the page chosen and the pages chosen by chart kind in `natal`), then the page
    // chosen is read.
    void Start(ProgramState& s, NatalSettings& natal);
    // Saves `lines` as the file of the page read and puts them in force. Not saved (said why by
    // the file layer) or the page chosen not read: what the page's file holds stays in force
    // (the lines in force when there is none). True when saved.
    bool SaveLines(ProgramState& s, std::vector<std::string> lines);
    // A page renamed: the page read follows its name.
    void PageRenamed(const std::string& from, const std::string& to);

    // The default page names of a language: natal, transit, horary.
    static std::vector<std::string> DefaultPages(bool english);
    // The tab of a page name: that name's (in any letter case), else the tab of the same place
    // among the default pages when the name is a default page's in either language (a setting
    // kept from the other language), else -1. An empty name is the default page of
    // `defaultIndex` (0 natal, 1 double chart).
    int PageTab(bool english, const std::string& name, int defaultIndex = -1) const;
    static bool SamePageName(const std::string& a, const std::string& b);
    // The tab of the page the chart kind asks for while `o` lets the page follow the kind; -1
    // otherwise or when no tab names it.
    int TabOfKind(bool english, const KartOptions& o, bool doubleChart) const;

    // The page the chart kind asks for, while `o` lets the page follow the kind and it is not
    // the page chosen: its definitions read from its file (read again when the name or the
    // file changes). Nothing (the page in force holds) otherwise or when it cannot be read.
    std::shared_ptr<const AspDefTable> PageOfKind(const ProgramState& s, const KartOptions& o,
                                                  bool doubleChart);
    // The page of the automatic choice that could not be read (not tried again at each drawing).
    std::string FailedAutoPage;

private:
    void Put(std::vector<std::string> lines);
    std::vector<std::string> tabs_;
    std::string page_;
    std::vector<std::string> lines_;
    std::shared_ptr<const AspDefTable> table_;
    std::string loaded_;
    struct KindPage {
        std::string name;
        std::filesystem::file_time_type stamp{};
        std::uintmax_t size = 0;
        std::shared_ptr<const AspDefTable> table;
    } kindPage_;
};

} // namespace qor::shell

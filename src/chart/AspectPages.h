// The natal-chart settings' tab "Аспекты": the aspect pages and their editor. The page tabs and
// their files, the automatic page by chart kind, the grid of the page's aspects with its
// in-place orb editor, and the pop-up menu's aspect and page commands. A part of TKartForm: the
// window builds the tab on its panel.
//
// The pages are the program's (shell::AspectPages): the tabs and AspectLetterEdit are bound to
// its names, the grid and AspMemo show its page in force. Every edit is saved at once and the
// chart recomputed; an edit is only ever saved to the page whose file was read.
#pragma once

#include "core/Aspects.h"
#include "shell/AspectPageModel.h"
#include "ui/Forms.h"

#include <string>
#include <vector>

class QPainter;

namespace qor::shell {
class Program;
}

namespace qor::chart {

class TKartForm;

class KartAspectPages {
public:
    ui::TTabControl* AspTabControl = nullptr;
    ui::TDrawGrid* AspectGrid = nullptr;
    ui::TEdit *Edit1 = nullptr, *AspectLetterEdit = nullptr;
    ui::TMemo* AspMemo = nullptr;
    ui::TPopupMenu* PopupMenu = nullptr;
    ui::TMenuItem *AddAspectN = nullptr, *EditAspectN = nullptr, *DelAspectN = nullptr,
                  *AddBeforePage = nullptr, *AddAfterPage = nullptr, *RenamePage = nullptr,
                  *DeletePage = nullptr, *ImportAspN = nullptr;
    bool OrbEditChanged = false;

    std::string AspectFileName() const; // "Aspects\<page>.asp" of the current page
    // Loads the page AspectLetterEdit names (a missing page file starts as a copy of the page
    // shown); a page that cannot be read is said so and the lines shown stay in force.
    bool LoadAspectPage();
    // The start-up's page: AspectLetterEdit's, a default page kept from the other language
    // taken as this language's.
    void StartAspectPage();
    // Writes the lines of `table` into the page's file and puts them in force; a failed save
    // is said so and the grid shows what the file holds.
    bool SaveAspectPage(const AspDefTable& table);
    // The tab of a page name: the tab of that name (in any letter case), else the tab of the
    // same place among the default pages when the name is a default page's in either language
    // (a setting kept from the other language), else -1. An empty name is the default page of
    // `defaultIndex` (0 natal, 1 double chart).
    int AspectPageTab(const std::string& name, int defaultIndex = -1) const;
    // The automatic choice by chart kind made the window's current page (when the window shows).
    void SelectAspectPageByKind(bool doubleChart);
    // A page the user chose or made: the choice by chart kind is turned off (and said so).
    void PageChosenByHand();
    // The default page names of the current language: natal, transit, horary.
    std::vector<std::string> DefaultAspectPages() const;

    void AspTabControlChange();
    void AspectGridDrawCell(QPainter& g, int col, int row, const QRect& r);
    void AspectGridMouseDown(ui::MouseButton b, ui::Shift shift, int x, int y);
    void AspectGridMouseUp(ui::MouseButton b, ui::Shift shift, int x, int y);
    void AspectGridMouseMove(ui::Shift shift, int x, int y);
    void AspectGridKeyDown(int& key, ui::Shift shift);
    // What a left click on a cell does: the kind, the colour, the orb editor.
    void AspectGridClick(int col, int row);
    // The in-place orb editor over an orb cell (columns 4..14 of an aspect row).
    void BeginOrbEdit(int col, int row);
    // Ends a running orb edit: a changed orb is checked and stored; a text that is no orb is
    // refused (" Ошибка! " and the error sound) and the old orb kept, the editor staying for
    // another try unless it is being left (focus gone, window closed). True when one ran
    // (Enter then does nothing more).
    bool CommitOrbEdit(bool leaving = false);
    // Esc in the orb editor: the edit is dropped, the old orb stays.
    void CancelOrbEdit();
    bool OrbEditing() const;
    void AddAspectNClick();
    void EditAspectNClick();
    void DelAspectNClick();
    void DeleteAspectRow();
    void AddBeforePageClick();
    void AddAfterPageClick();
    void AddAspectPage(bool after);
    void RenamePageClick();
    void DeletePageClick();
    // The new-aspect dialog's finished line: appended to the page, or put in place of the
    // aspect of `row` when that is still the selected row. True when done (the dialog closes).
    bool AddAspectRow(const std::string& line);
    bool ApplyAspectEdit(const std::string& line, int row);

protected:
    KartAspectPages(TKartForm& form, shell::Program& p);
    ~KartAspectPages();
    void BuildAspectTab(ui::TPanel* panel);
    // Binds the tabs and the page edit to the program's pages; the grid follows their page.
    void WireAspectPages();

private:
    // The orb editor's cell.
    int orbEditCol_ = 0, orbEditRow_ = 0;
    ui::TPanel* panel_ = nullptr; // the tab's panel, where the orb editor stands
    // Makes the page current; one that cannot be read leaves the page shown current.
    bool SwitchAspectPage(const std::string& name);
    // Saves the lines of the page in force; when they cannot be saved, the lines become what
    // the file holds (else `before`). The table is parsed and the grid shown either way.
    bool SaveLines(std::vector<std::string> lines);
    void RefreshAspectGrid();
    // The grid shows the page in force, the tabs the page read.
    void ShowPageInForce();
    void SetAspectPageTabs(const std::vector<std::string>& tabs, int current);
    void BuildAspectMenu();
    TKartForm& form_;
    shell::Program& p_;
    shell::AspectPages& pages_;
    int pagesListener_ = 0;
};

} // namespace qor::chart

#include "shell/MainLayout.h"

#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/Tech.h"

#include <QRect>

#include <algorithm>
#include <optional>

namespace qor::shell {

using namespace ui;

void LayoutMainControls(Program& p, bool firstStart) {
    struct Layout {
        int left, top, width, height, cl, beg, size, fontSize;
    };
    const int w = Screen().Width();
    std::optional<Layout> l;
    if (w == 640)
        l = Layout{13, 29, 605, 424, 10, -4, -4, 9};
    else if (w == 800 || w == 960)
        l = Layout{64, 45, 690, 480, 3, 1, 6, 9};
    else if (w >= 1024)
        l = Layout{124, 75, 804, 548, 1, 0, 14, 10};
    if (l && w > 1024) {
        // A wider screen: two thirds of its free area, in the middle of it (the wheel and
        // its table grow with the window), never smaller than the layout for 1024 pixels.
        const QRect work = Screen().WorkArea();
        l->width = std::max(l->width, work.width() * 2 / 3);
        l->height = std::max(l->height, work.height() * 2 / 3);
        l->left = work.left() + (work.width() - l->width) / 2;
        l->top = work.top() + (work.height() - l->height) / 2;
    }
    if (l) {
        if (p.Form1) p.Form1->SetBounds(l->left, l->top, l->width, l->height);
        if (p.Svc.SetWheelLayout) p.Svc.SetWheelLayout(l->cl, l->beg, l->size);
        if (p.Tech) p.Tech->Fonts.GraphFont.size = l->fontSize;
    }
    if (firstStart) {
        if (w > 1024)
            // Through the report: at start it is logged first and shown when the start ends.
            ReportOf(p.s).ShowMessage(MsgKind::Information, GetMsgText(p.s, 154));
    } else {
        Delay(p.s, 1000);
        if (p.Form1 && p.Form1->OnResize) p.Form1->OnResize();
    }
}

} // namespace qor::shell

// The pictures the program reads around Qt's decoders: the title pictures and the Moon of the
// start window (LoadPicture: the format told by the bytes), the empty screen's tile bor6.qor
// (a bitmap, read as the main window reads it) and a bitmap of the picture viewer
// (PictureFromFile); each picture is then merged onto a bitmap as the splash window does.
#include "FuzzTarget.h"

#include "core/ProgramState.h"
#include "interp/Pictures.h"
#include "shell/StartWindows.h"

#include "support/QtApp.h"

#include <QImage>
#include <QString>

namespace qor::fuzz {
namespace start_pictures_target {
namespace {

void Merge(const QImage& picture) {
    QImage dest(48, 40, QImage::Format_RGB32);
    dest.fill(Qt::white);
    shell::MergePaint(dest, picture, -7, 3);
}

void Run(std::string_view bytes) {
    test::QtApp();
    ProgramState s;
    Reset(s);
    for (const std::string& name : {DataFileName(s, 10), DataFileName(s, 11),
                                    std::string("JPG\\Moon\\Moon.bmp")}) {
        Put(name, bytes);
        Merge(shell::LoadPicture(s, name));
    }
    Put("bor6.qor", bytes);
    QImage tile;
    if (tile.load(QString::fromStdString(s.DataPath("bor6.qor").string()), "BMP")) Merge(tile);
    Put("Pictures\\fuzz.bmp", bytes);
    Merge(interp::PictureFromFile(s.DataPath("Pictures\\fuzz.bmp")));
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const char* name : {"data/bor6.qor", "data/JPG/Moon/Moon.bmp", "data/ijtitul1.qor"})
        if (std::string bytes = SourceFile(name); !bytes.empty()) seeds.push_back(bytes);
    // a bitmap's header alone, and one that claims a picture larger than any screen
    if (!seeds.empty()) seeds.push_back(seeds.front().substr(0, 54));
    std::string huge = seeds.empty() ? std::string() : seeds.front().substr(0, 54);
    if (huge.size() == 54) {
        huge[18] = huge[19] = huge[20] = '\xff';
        huge[22] = huge[23] = huge[24] = '\xff';
        seeds.push_back(huge);
    }
    return seeds;
}

} // namespace
QOR_FUZZ_TARGET(start_pictures, Run, Seeds, "")
} // namespace start_pictures_target
} // namespace qor::fuzz

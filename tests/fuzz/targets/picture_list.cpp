// The picture list pictures.txt: an object's picture looked up by its name through the list
// ("name;picture", the picture a name under Pictures\ without ".jpg"), for the names of the
// input's own lines and a few fixed ones.
#include "FuzzProgram.h"

#include "app/Subsystems.h"
#include "shell/Program.h"
#include "shell/Tech.h"

namespace qor::fuzz {
namespace picture_list_target {
namespace {

void Run(std::string_view bytes) {
    shell::Program& p = StartedProgram();
    PutProgramFile(p, "pictures.txt", bytes);
    std::vector<std::string> names = {"Sun", "Moon", "", " Mars ", "..\\..\\x", "Planet1"};
    const std::vector<std::string> lines = Lines(bytes);
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i)
        names.push_back(lines[i].substr(0, lines[i].find(';')));
    for (const std::string& name : names) p.Tech->FindPictureFile(name);
    SettleProgram(p);
}

std::vector<std::string> Seeds() {
    const std::string list = SourceFile("data/pictures.txt");
    return {list, list.substr(0, 200), "Sun;..\\..\\..\\outside\r\nMoon;Planet2\r\n;\r\n"};
}

} // namespace
QOR_FUZZ_TARGET(picture_list, Run, Seeds, "text.dict")
} // namespace picture_list_target
} // namespace qor::fuzz

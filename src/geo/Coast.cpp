/*
 * Reads the coastline index and delta files, checks them for damage and reports what is wrong,
 * decodes each chain into points, and links chains into land polygons. OpenCoastFiles must succeed
 * first: it fills CoastFiles, which CoastChainPoints reads and CollectCoastPolygons both reads and
 * marks through the flags. Chains are numbered from 1, and a chain's bytes run from the previous
 * record's end to its own. A damaged index leaves no coastline; a delta file cut short keeps the
 * chains it holds whole.
 */
#include "geo/Coast.h"

#include "core/DamagedFiles.h"
#include "core/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace qor {

namespace {

const std::string kCoastPtrFile = "coast.ptr";
const std::string kCoastDatFile = "coast.dat";

// Offsets and lengths in 64 bits: the index's values come from a file and may be anything.
int64_t ChainStart(const CoastFiles& c, int chain) {
    // Chain 1 starts at offset 0 and chain k at chain k-1's end: index[0].end = 40 makes chain 2
    // start at 40.
    return chain > 1 ? c.index[chain - 2].end : 0;
}

// A first point no map coordinate comes near: the chain is damaged. Within the bound, the
// deltas of the longest chain (16383 steps of at most 128) cannot overflow a coordinate.
bool FirstPointOnTheMap(const CoastPtrRec& p) {
    return std::abs(int64_t(p.x0)) <= kCoastMaxCoord && std::abs(int64_t(p.y0)) <= kCoastMaxCoord;
}

} // namespace

std::vector<CoastPtrRec> DecodeCoastIndex(std::string_view bytes) {
    std::vector<CoastPtrRec> out;
    out.reserve(bytes.size() / kCoastPtrSize);
    LeReader r(bytes);
    // A trailing partial record is not decoded; OpenCoastFiles rejects such a file before
    // decoding.
    for (std::size_t i = 0; i + kCoastPtrSize <= bytes.size(); i += kCoastPtrSize) {
        CoastPtrRec p;
        p.end = r.i32();
        p.x0 = r.i32();
        p.y0 = r.i32();
        p.flags = r.u16();
        p.next = r.u16();
        out.push_back(p);
    }
    return out;
}

std::string EncodeCoastIndex(const std::vector<CoastPtrRec>& index) {
    LeWriter w;
    for (const auto& p : index) {
        w.i32(p.end);
        w.i32(p.x0);
        w.i32(p.y0);
        w.u16(p.flags);
        w.u16(p.next);
    }
    return w.bytes();
}

bool OpenCoastFiles(ProgramState& s, CoastFiles& c) {
    // Reset first, so a failed open leaves `open` false and nothing from an earlier file.
    c = CoastFiles{};
    std::string ptr, dat;
    const auto damaged = [&s](const std::string& file, const std::string& why) {
        ReportDamagedFile(s, file, why,
                          Lang(s, "Карта рисуется без береговых линий"_cp,
                               "The map is drawn without coastlines"));
        return false;
    };
    const std::string notWhole = Lang(s, "файл повреждён: записи не целые"_cp,
                                      "the file is damaged: its records are not whole");
    // The links are 16-bit: more chains than they can name is a damaged index (not read at
    // all).
    constexpr std::size_t kMaxChains = 65535;
    // The limit stops the read at 65535 records, so a longer index fails here.
    const IoResult readPtr = ReadFileBytes(s.DataPath(kCoastPtrFile), ptr, kMaxChains * kCoastPtrSize);
    if (!readPtr.ok()) return damaged(kCoastPtrFile, ReadProblemText(s, readPtr));
    if (ptr.size() % kCoastPtrSize != 0) return damaged(kCoastPtrFile, notWhole);
    if (ptr.empty()) return damaged(kCoastPtrFile, Lang(s, "файл пуст"_cp, "the file is empty"));
    std::vector<CoastPtrRec> index = DecodeCoastIndex(ptr);
    // No chain reads past the furthest end the index gives, nor past its chains at their
    // longest: points beyond are a damaged file (not read at all).
    int64_t furthest = 0;
    for (const CoastPtrRec& p : index) furthest = std::max<int64_t>(furthest, p.end);
    // Example: 3 chains whose furthest end is 200000 give a bound of min(200000, 3 * 32767 =
    // 98301) = 98301 bytes.
    const auto bound = static_cast<std::size_t>(
        std::min<int64_t>(furthest, int64_t(index.size()) * kCoastMaxChainBytes));
    const IoResult readDat = ReadFileBytes(s.DataPath(kCoastDatFile), dat, bound);
    // EFBIG from the bounded read is reported as a delta file longer than its index allows.
    if (readDat.error == EFBIG)
        return damaged(kCoastDatFile, Lang(s, "файл длиннее, чем говорит его индекс coast.ptr"_cp,
                                           "the file is longer than its index coast.ptr says"));
    if (!readDat.ok()) return damaged(kCoastDatFile, ReadProblemText(s, readDat));
    // A file cut short keeps the chains it holds whole; those past its end are left out.
    if (static_cast<int64_t>(dat.size()) < furthest)
        ReportDamagedFile(s, kCoastDatFile,
                          Lang(s, "файл короче, чем говорит его индекс coast.ptr"_cp,
                               "the file is shorter than its index coast.ptr says") +
                              " (" + std::to_string(dat.size()) + " / " + std::to_string(furthest) +
                              ")",
                          dat.empty() ? Lang(s, "Карта рисуется без береговых линий"_cp,
                                             "The map is drawn without coastlines")
                                      : Lang(s, "Береговые линии за его концом не рисуются"_cp,
                                             "The coastlines past its end are not drawn"));
    c.index = std::move(index);
    c.deltas = std::move(dat);
    c.open = true;
    return true;
}

bool CoastChainVisible(const CoastPtrRec& chain, const CoastView& v) {
    const int64_t x0 = chain.x0, y0 = chain.y0;
    // Rounds down to the cell's west edge; for a negative x0 the truncating division is moved one
    // cell west first: x0 = -100 gives (-6100) / 6000 = -1, so cx = -6000.
    const int64_t cx = (x0 >= 0 ? x0 / kCoastCell : (x0 - kCoastCell) / kCoastCell) * kCoastCell;
    // cy is the cell's north edge, the cell spanning cy - 6000 to cy: y0 = 100 gives 6100 / 6000 =
    // 1, so cy = 6000; y0 = -100 gives cy = 0.
    const int64_t cy = (y0 >= 0 ? (y0 + kCoastCell) / kCoastCell : y0 / kCoastCell) * kCoastCell;
    // The second test shifts the cell a full turn east, so a view reaching past 180 degrees east
    // still sees chains near 180 degrees west.
    const bool lon = (v.right > cx && cx + kCoastCell > v.left) ||
                     (cx + kMapFullTurn < v.right && cx + kMapFullTurn + kCoastCell > v.left);
    const bool lat = cy - kCoastCell < v.top && cy > v.bottom;
    return lon && lat;
}

ChainRead CoastChainPoints(const CoastFiles& c, int chain, std::vector<CoastPoint>& out) {
    if (chain < 1 || chain > c.ChainCount()) return ChainRead::OutOfFile;
    const int64_t start = ChainStart(c, chain);
    const int64_t end = c.index[chain - 1].end;
    const int64_t len = end - start;
    if (len < 1) return ChainRead::Empty;
    if (len > kCoastMaxChainBytes) return ChainRead::TooLong;
    if (start < 0 || static_cast<std::size_t>(end) > c.deltas.size() ||
        !FirstPointOnTheMap(c.index[chain - 1]))
        return ChainRead::OutOfFile;
    CoastPoint p{c.index[chain - 1].x0, c.index[chain - 1].y0};
    out.push_back(p);
    // Each byte pair is a signed step from the point before; an odd last byte is not read, so len
    // = 5 gives two steps and three points.
    for (int64_t j = start; j + 1 < end; j += 2) {
        p.x += static_cast<int8_t>(c.deltas[j]);
        p.y += static_cast<int8_t>(c.deltas[j + 1]);
        out.push_back(p);
    }
    return ChainRead::Ok;
}

CoastPolygons CollectCoastPolygons(ProgramState& s, CoastFiles& c) {
    CoastPolygons out;
    const int n = c.ChainCount();
    // Keeps only the low four bits, clearing the taken mark of an earlier walk so the walk can run
    // again; records with end at most 0 are skipped below anyway.
    for (auto& p : c.index)
        if (p.end > 0) p.flags &= 0x000F;
    for (int i = 1; i <= n; ++i) {
        if (c.index[i - 1].end <= 0 || (c.index[i - 1].flags & kCoastTakenFlag)) continue;
        CoastPolygon poly;
        int chain = i;
        while (chain != 0) {
            CoastPtrRec& rec = c.index[chain - 1];
            // Marked before the checks, so a damaged chain is not walked again from a later start.
            rec.flags |= kCoastTakenFlag;
            const int64_t start = ChainStart(c, chain);
            const int64_t len = int64_t(rec.end) - start;
            if (len < 1 || start < 0 || static_cast<std::size_t>(rec.end) > c.deltas.size() ||
                !FirstPointOnTheMap(rec)) {
                // A damaged chain is left out; the rest of the land is still drawn.
                SetStatus(s, "Chain " + std::to_string(chain) + " error");
            } else if (len > kCoastMaxChainBytes) {
                SetStatus(s, "Chain " + std::to_string(chain) + " too long");
                // A chain too long drops every polygon gathered so far, not only this one.
                out.complete = false;
                out.polygons.clear();
                return out;
            } else {
                poly.chains.push_back(chain);
            }
            const int next = rec.next;
            if (next > n) {
                SetStatus(s, "Chain " + std::to_string(chain) + ": link " + std::to_string(next) +
                                 " error");
                // The chains gathered before the bad link still form a polygon.
                break;
            }
            // A link back to the polygon's own first chain closes it: links 1 to 2 to 1 give the
            // polygon {1, 2}.
            if (next == 0 || (c.index[next - 1].flags & kCoastTakenFlag)) break;
            chain = next;
        }
        if (!poly.chains.empty()) out.polygons.push_back(std::move(poly));
    }
    return out;
}

} // namespace qor

#include "geo/GeoLand.h"

#include "core/Strings.h"

#include <QPainterPath>

#include <sched.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace qor {

using ui::Canvas;

namespace {

using geo_paint::Far;
using geo_paint::kFarPixel;
using geo_paint::kGrey;
using geo_paint::Q;

} // namespace

// --- Coast ----------------------------------------------------------------------------------

std::vector<GeoLandPolygon> DecodeLandPolygons(ProgramState& s, CoastFiles& c) {
    std::vector<GeoLandPolygon> out;
    if (!c.open) return out;
    for (const CoastPolygon& poly : CollectCoastPolygons(s, c).polygons) {
        GeoLandPolygon g;
        for (int ch : poly.chains) CoastChainPoints(c, ch, g.points);
        if (g.points.size() < 3) continue;
        g.minX = g.maxX = g.points[0].x;
        g.minY = g.maxY = g.points[0].y;
        for (const CoastPoint& p : g.points) {
            g.minX = std::min(g.minX, p.x);
            g.maxX = std::max(g.maxX, p.x);
            g.minY = std::min(g.minY, p.y);
            g.maxY = std::max(g.maxY, p.y);
        }
        out.push_back(std::move(g));
    }
    return out;
}

namespace {

// RoundPixel for values within ±2^31: the fraction after truncation is exact.
inline int RoundNear(double v) {
    const int t = static_cast<int>(v);
    const double f = v - t;
    return t + (f >= 0.5) - (f <= -0.5);
}

struct PixelXY {
    int x, y;
};

#if defined(__x86_64__)
// ProjectPoints two points (four coordinates) at a time in AVX2 lanes, the same operations.
__attribute__((target("avx2"))) void ProjectPointsWide(const CoastPoint* q, std::size_t n,
                                                       double addX, double mulX, double plusX,
                                                       double addY, double mulY, double plusY,
                                                       PixelXY* out) {
    const __m256d add = _mm256_set_pd(addY, addX, addY, addX),
                  mul = _mm256_set_pd(mulY, mulX, mulY, mulX),
                  plus = _mm256_set_pd(plusY, plusX, plusY, plusX);
    const __m256d lo = _mm256_set1_pd(-kFarPixel), hi = _mm256_set1_pd(kFarPixel);
    const __m256d half = _mm256_set1_pd(0.5), minusHalf = _mm256_set1_pd(-0.5),
                  one = _mm256_set1_pd(1.0);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128i xy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&q[i]));
        __m256d v =
            _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(xy), add), mul), plus);
        v = _mm256_min_pd(_mm256_max_pd(v, lo), hi);
        const __m256d t = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v));
        const __m256d f = _mm256_sub_pd(v, t);
        const __m256d r =
            _mm256_sub_pd(_mm256_add_pd(t, _mm256_and_pd(_mm256_cmp_pd(f, half, _CMP_GE_OQ), one)),
                          _mm256_and_pd(_mm256_cmp_pd(f, minusHalf, _CMP_LE_OQ), one));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[i]), _mm256_cvttpd_epi32(r));
    }
    for (; i < n; ++i)
        out[i] = {RoundNear(Far((double(q[i].x) + addX) * mulX + plusX)),
                  RoundNear(Far((double(q[i].y) + addY) * mulY + plusY))};
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Packs 8 * (bytes / 2) pixels of a row into land codes (PackLandRows' codes) eight at a time in
// AVX2 lanes: each colour's comparison as eight mask bits, the land's bits spread into the even
// and the coast's into the odd bits of two code bytes. Returns the bytes written; clears `ok`
// when a pixel has none of the three colours.
__attribute__((target("avx2"))) std::size_t PackLandWide(const uint32_t* row, std::size_t bytes,
                                                         uint32_t sea, uint32_t land,
                                                         uint32_t coast, uint8_t* out,
                                                         unsigned& ok) {
    static constexpr std::array<uint16_t, 256> spread = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned m = 0; m < 256; ++m)
            for (unsigned i = 0; i < 8; ++i)
                t[m] |= static_cast<uint16_t>(((m >> i) & 1) << (2 * i));
        return t;
    }();
    const __m256i seaLanes = _mm256_set1_epi32(static_cast<int>(sea));
    const __m256i landLanes = _mm256_set1_epi32(static_cast<int>(land));
    const __m256i coastLanes = _mm256_set1_epi32(static_cast<int>(coast));
    unsigned known = 0xFF;
    for (std::size_t b = 0; b < bytes; b += 2) {
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 4 * b));
        const unsigned l = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(q, landLanes))));
        const unsigned c = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(q, coastLanes))));
        const unsigned w = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(q, seaLanes))));
        known &= l | c | w;
        const uint16_t codes = static_cast<uint16_t>(spread[l] | spread[c] << 1);
        std::memcpy(out + b, &codes, 2);
    }
    if (known != 0xFF) ok = 0;
    return bytes;
}
#endif

// The pixels of points: x = RoundNear(Far((x + addX) * mulX + plusX)), y likewise; in AVX2
// lanes where the machine has them and `lanes` allows (the very operations in the same order),
// else one coordinate at a time.
void ProjectPoints(const CoastPoint* q, std::size_t n, double addX, double mulX, double plusX,
                   double addY, double mulY, double plusY, PixelXY* out, bool lanes) {
    static_assert(sizeof(CoastPoint) == 8 && sizeof(PixelXY) == 8);
#if defined(__x86_64__)
    if (lanes && HasAvx2()) {
        ProjectPointsWide(q, n, addX, mulX, plusX, addY, mulY, plusY, out);
        return;
    }
#else
    (void)lanes;
#endif
    for (std::size_t i = 0; i < n; ++i)
        out[i] = {RoundNear(Far((double(q[i].x) + addX) * mulX + plusX)),
                  RoundNear(Far((double(q[i].y) + addY) * mulY + plusY))};
}

} // namespace

LandRings ProjectLand(const GeoMapState& st) {
    const GeoMapView& v = st.view;
    LandRings out;
    const double w = v.mapWidth, h = v.mapHeight;
    const double top = v.view.top, sx = v.scaleX, sy = v.scaleY;
    const double left = v.leftMargin, upper = v.topMargin;
    for (const GeoLandPolygon& g : st.land) {
        const double y0 = (double(g.maxY) - top) * sy + upper;
        const double y1 = (double(g.minY) - top) * sy + upper;
        if (y1 < -2 || y0 > h + 2) continue;
        for (int turn = -1; turn <= 1; ++turn) {
            const double shift = double(turn) * kGeoFullTurn - v.view.left;
            const double x0 = (g.minX + shift) * sx + left;
            const double x1 = (g.maxX + shift) * sx + left;
            if (x1 < -2 || x0 > w + 2) continue;
            LandRings::Ring ring{out.points.size(), 0, 0, 0};
            const CoastPoint* q = g.points.data();
            const std::size_t n = g.points.size();
            // The points' pixels a block at a time (two points at once where the machine has
            // the lanes), each block walked while it is at hand.
            constexpr std::size_t kBlock = 512;
            PixelXY pixels[kBlock];
            ProjectPoints(q, std::min(n, kBlock), shift, sx, left, -top, sy, upper, pixels,
                          st.directPaths);
            int lastX = pixels[0].x, lastY = pixels[0].y;
            out.points.emplace_back(lastX, lastY);
            out.coastTo.push_back(0);
            ring.minY = ring.maxY = lastY;
            for (std::size_t i = 1; i < n; ++i) {
                if (i % kBlock == 0)
                    ProjectPoints(q + i, std::min(n - i, kBlock), shift, sx, left, -top, sy, upper,
                                  pixels, st.directPaths);
                const int ix = pixels[i % kBlock].x, iy = pixels[i % kBlock].y;
                if (std::abs(ix - lastX) < 2 && std::abs(iy - lastY) < 2) {
                    // the ring's last point is kept, unless it adds nothing (the path would
                    // drop it as well)
                    if (i + 1 != n || (ix == lastX && iy == lastY)) continue;
                }
                const bool seam =
                    std::abs(q[i].x) == kGeoHalfTurn && std::abs(q[i - 1].x) == kGeoHalfTurn;
                out.points.emplace_back(ix, iy);
                out.coastTo.push_back(seam ? 0 : 1);
                ring.minY = std::min(ring.minY, iy);
                ring.maxY = std::max(ring.maxY, iy);
                lastX = ix;
                lastY = iy;
            }
            ring.count = out.points.size() - ring.first;
            out.rings.push_back(ring);
        }
    }
    return out;
}

// Fills the rings that reach the rows [yFrom, yTo) (all of them when the range is open) in one
// path even-odd (lakes stay open), then draws their coasts in grey. With `onlyNear` a band
// leaves out what cannot touch its rows: of a run of points all above (or all below) the rows
// by more than a margin, the fill keeps the run's two ends (the edge that joins them lies on
// the same side, so no row of the band crosses it), and the coast leaves out the segments
// whose two ends lie on the same side; a coast cut there starts and ends outside the rows.
void FillLand(const LandRings& land, QPainter& p, uint32_t landColour, int yFrom, int yTo,
              bool onlyNear) {
    QPainterPath fill, coast;
    fill.setFillRule(Qt::OddEvenFill);
    std::size_t count = 0;
    auto reaches = [&](const LandRings::Ring& r) {
        return r.maxY >= yFrom - 2 && r.minY <= yTo + 2;
    };
    // -1 above the rows, 1 below them, 0 near or in them (a margin for the pen's ends).
    constexpr int kMargin = 3;
    auto side = [&](const QPoint& q) {
        return q.y() < yFrom - kMargin ? -1 : q.y() > yTo + kMargin ? 1 : 0;
    };
    for (const LandRings::Ring& r : land.rings)
        if (reaches(r)) count += r.count + 1;
    fill.reserve(static_cast<int>(count));
    coast.reserve(static_cast<int>(count));
    QPolygonF ring, kept, piece;
    std::vector<int8_t> sides;
    std::vector<std::size_t> order;
    for (const LandRings::Ring& r : land.rings) {
        if (!reaches(r)) continue;
        // The ring's neighbouring points differ, so it goes in whole; the coast runs from
        // seam to seam.
        ring.resize(static_cast<qsizetype>(r.count));
        for (std::size_t i = 0; i < r.count; ++i)
            ring[static_cast<qsizetype>(i)] = land.points[r.first + i];
        bool cut = false;
        if (onlyNear) {
            sides.resize(r.count);
            for (std::size_t i = 0; i < r.count; ++i) {
                sides[i] = static_cast<int8_t>(side(land.points[r.first + i]));
                cut = cut || sides[i] != 0;
            }
        }
        if (!cut) {
            fill.addPolygon(ring);
        } else {
            kept.clear();
            const std::size_t n = r.count;
            for (std::size_t i = 0; i < n; ++i) {
                const int8_t here = sides[i];
                if (here != 0 && n > 2 && sides[(i + n - 1) % n] == here &&
                    sides[(i + 1) % n] == here)
                    continue;
                kept.append(ring[static_cast<qsizetype>(i)]);
            }
            fill.addPolygon(kept);
        }
        fill.closeSubpath();
        // A coast from point `from` to point `to` (inclusive), without the segments that lie
        // wholly on one side of the rows. A coast that closes on itself is walked from the end
        // of a segment left out, so that its pieces start and end outside the rows and the
        // point where it closes stays a joint as before.
        auto addCoast = [&](std::size_t from, std::size_t to) {
            auto out = [&](std::size_t i, std::size_t j) {
                return sides[i] != 0 && sides[i] == sides[j];
            };
            std::size_t firstOut = to;
            if (cut)
                for (std::size_t i = from; i < to && firstOut == to; ++i)
                    if (out(i, i + 1)) firstOut = i;
            if (firstOut == to) {
                coast.addPolygon(ring.mid(static_cast<qsizetype>(from),
                                          static_cast<qsizetype>(to - from + 1)));
                return;
            }
            order.clear();
            if (ring[static_cast<qsizetype>(from)] == ring[static_cast<qsizetype>(to)]) {
                for (std::size_t i = firstOut + 1; i <= to; ++i) order.push_back(i);
                for (std::size_t i = from + 1; i <= firstOut; ++i) order.push_back(i);
            } else {
                for (std::size_t i = from; i <= to; ++i) order.push_back(i);
            }
            piece.clear();
            for (std::size_t j = 0; j < order.size(); ++j) {
                if (j > 0 && out(order[j - 1], order[j])) {
                    if (piece.size() >= 2) coast.addPolygon(piece);
                    piece.clear();
                }
                piece.append(ring[static_cast<qsizetype>(order[j])]);
            }
            if (piece.size() >= 2) coast.addPolygon(piece);
        };
        std::size_t from = 0;
        for (std::size_t i = 1; i <= r.count; ++i) {
            if (i < r.count && land.coastTo[r.first + i]) continue;
            // points from..i-1 joined by the coast; point i (if any) is moved to
            if (i - from >= 2)
                addCoast(from, i - 1);
            else
                coast.moveTo(ring[static_cast<qsizetype>(from)]);
            from = i;
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Q(landColour));
    p.drawPath(fill);
    p.setPen(QPen(Q(kGrey), 0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(coast);
}

// Whether the sea and land picture kept from the last drawing is what filling would give now:
// drawn from the same view, bitmap, colours and coastlines, and the painter paints plainly.
bool LandPictureFits(const GeoMapState& st, const ui::OffscreenBitmap& b, Canvas& cv,
                     GeoMapState::LandKey& key) {
    const GeoMapView& v = st.view;
    key = {.view = v.view,
           .scaleX = v.scaleX,
           .scaleY = v.scaleY,
           .mapWidth = v.mapWidth,
           .mapHeight = v.mapHeight,
           .leftMargin = v.leftMargin,
           .topMargin = v.topMargin,
           .width = b.Width(),
           .height = b.Height(),
           .ocean = st.colors.ocean,
           .land = st.colors.land,
           .polygons = st.land.data(),
           .polygonCount = st.land.size()};
    return cv.PaintsPlainly() && !st.landPicture.Empty() && st.landKey == key;
}

using KeptLand = GeoMapState::KeptLand;

// Makes the kept picture ready for a picture of img's size and the state's colours, keeping its
// memory while the size stays (fresh pages cost more than the packing).
void PrepareKeptLand(GeoMapState& st, const QImage& img) {
    KeptLand& k = st.landPicture;
    k.width = img.width();
    k.height = img.height();
    k.rowBytes = static_cast<std::size_t>(k.width + 3) / 4;
    const auto pixel = [](uint32_t bgr) {
        return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    };
    k.pixels = {pixel(st.colors.ocean), pixel(st.colors.land), pixel(kGrey)};
    k.codes.resize(k.rowBytes * static_cast<std::size_t>(k.height));
}

// Packs rows y0..y1-1 of the bitmap's picture into the kept one; false when a pixel has none
// of the three colours (the picture then cannot be kept). Without branches, so that the
// compiler compares several pixels at once.
bool PackLandRows(KeptLand& k, const QImage& img, int y0, int y1) {
    const uint32_t sea = k.pixels[0], land = k.pixels[1], coast = k.pixels[2];
    const auto code = [&](uint32_t px, unsigned& ok) {
        const unsigned isLand = px == land, isCoast = px == coast;
        ok &= (px == sea) | isLand | isCoast;
        return isLand | isCoast << 1; // 3 only where the land and the coast have one colour
    };
    const std::size_t whole = static_cast<std::size_t>(k.width) / 4;
    unsigned ok = 1;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        uint8_t* out = k.codes.data() + k.rowBytes * static_cast<std::size_t>(y);
        std::size_t b = 0;
#if defined(__x86_64__)
        if (HasAvx2()) b = PackLandWide(row, whole & ~std::size_t(1), sea, land, coast, out, ok);
#endif
        for (; b < whole; ++b) {
            const uint32_t* q = row + 4 * b;
            out[b] = static_cast<uint8_t>(code(q[0], ok) | code(q[1], ok) << 2 |
                                          code(q[2], ok) << 4 | code(q[3], ok) << 6);
        }
        if (whole < k.rowBytes) {
            unsigned byte = 0;
            for (int x = static_cast<int>(whole * 4); x < k.width; ++x)
                byte |= code(row[x], ok) << (2 * (x & 3));
            out[whole] = static_cast<uint8_t>(byte);
        }
    }
    return ok != 0;
}

// Writes the kept picture into img's memory (of the kept size, 32 bits a pixel), as drawing
// the picture at the origin with a plain painter does.
void UnpackLand(const KeptLand& k, uchar* bits, qsizetype bytesPerLine) {
    // Each code byte's four pixels, looked up whole.
    std::array<std::array<uint32_t, 4>, 256> quads;
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 4; ++i) quads[b][i] = k.pixels[std::min(2u, (b >> (2 * i)) & 3)];
    const std::size_t whole = static_cast<std::size_t>(k.width) / 4;
    for (int y = 0; y < k.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + bytesPerLine * y);
        const uint8_t* in = k.codes.data() + k.rowBytes * static_cast<std::size_t>(y);
        for (std::size_t b = 0; b < whole; ++b) std::memcpy(row + 4 * b, quads[in[b]].data(), 16);
        for (int x = static_cast<int>(whole * 4); x < k.width; ++x)
            row[x] = quads[in[whole]][static_cast<std::size_t>(x) & 3];
    }
}

QImage KeptLandPicture(const GeoMapState& st) {
    const GeoMapState::KeptLand& k = st.landPicture;
    if (k.Empty()) return {};
    QImage img(k.width, k.height, QImage::Format_RGB32);
    UnpackLand(k, img.bits(), img.bytesPerLine());
    return img;
}

// The band painters' threads, kept while the map lives: a thread made for each drawing cost
// more than a band's painting (its stack mapped, touched and unmapped again, each time).
class LandBandWorkers {
public:
    LandBandWorkers() = default;
    LandBandWorkers(const LandBandWorkers&) = delete;
    LandBandWorkers& operator=(const LandBandWorkers&) = delete;
    ~LandBandWorkers() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    // Runs job(k) for the bands k = 1 .. n-1 on the workers and job(0) on the caller; returns
    // when every band is painted.
    void Run(int n, const std::function<void(int)>& job) {
        if (n > 1) {
            std::lock_guard lock(m_);
            while (static_cast<int>(threads_.size()) < n - 1)
                threads_.emplace_back(&LandBandWorkers::Loop, this,
                                      static_cast<int>(threads_.size()) + 1, generation_);
            job_ = &job;
            bands_ = n;
            pending_ = n - 1;
            ++generation_;
        }
        wake_.notify_all();
        job(0);
        std::unique_lock lock(m_);
        done_.wait(lock, [&] { return pending_ == 0; });
        job_ = nullptr;
    }

private:
    void Loop(int band, std::uint64_t seen) {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (band >= bands_) continue;
            const std::function<void(int)>& job = *job_;
            lock.unlock();
            job(band);
            lock.lock();
            if (--pending_ == 0) done_.notify_one();
        }
    }
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    std::uint64_t generation_ = 0;
    int bands_ = 0, pending_ = 0;
    bool stop_ = false;
};

// Paints the sea and the land of the view into the bitmap and keeps the picture. The rows are
// split into bands painted side by side, each by a painter of its own over the bitmap's memory
// clipped to its rows: a painter over the whole picture clips lines to the picture and sets
// only the pixels inside its clip, so each band gets the pixels one painter over the whole
// picture gives, and a band's path needs only the rings that reach its rows.
void PaintLandInBands(GeoMapState& st, const ui::OffscreenBitmap& b, int bands) {
    const LandRings land = ProjectLand(st);
    const QImage& img = b.image();
    PrepareKeptLand(st, img);
    std::atomic<bool> packs = true;
    // The bitmap's painter is idle here; the band painters write its memory.
    uchar* const bits = const_cast<uchar*>(img.constBits());
    const int w = img.width(), h = img.height();
    const qsizetype line = img.bytesPerLine();
    const uint32_t ocean = st.colors.ocean, landColour = st.colors.land;
    auto paint = [&](int k) {
        const int y0 = h * k / bands, y1 = h * (k + 1) / bands;
        if (y0 >= y1) return;
        QImage view(bits, w, h, line, img.format());
        {
            QPainter p(&view);
            const QRect rows(0, y0, w, y1 - y0);
            p.setClipRect(rows);
            p.fillRect(rows, Q(ocean));
            FillLand(land, p, landColour, y0, y1, st.directPaths);
        }
        if (!PackLandRows(st.landPicture, img, y0, y1)) packs = false;
    };
    if (!st.bandWorkers) st.bandWorkers = std::make_shared<LandBandWorkers>();
    st.bandWorkers->Run(bands, paint);
    if (!packs) st.landPicture = {};
}

// How many bands a first drawing of a view paints side by side: one per core the program may
// run on (more threads than cores only wait for each other).
int LandBands(const GeoMapState& st) {
    if (st.landBands > 0) return st.landBands;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int n = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp(n, 1, 8);
}

} // namespace qor

// The JPEG pictures. The decoder's own code is libjpeg's (not instrumented, so the fuzzer's
// coverage sees only our frame around it): the seeds therefore span the kinds of file libjpeg
// reads differently: baseline, progressive and arithmetic coding, restart markers, optimised
// tables, each chroma subsampling, grey and CMYK, odd sizes, a file cut short and a header
// that claims more pixels than any picture may have.
#include "FuzzTarget.h"

#include "interp/Pictures.h"

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace qor::fuzz {
namespace jpeg_target {
namespace {

void Run(std::string_view bytes) {
    interp::DecodeJpeg(bytes);
}

struct Kind {
    int width, height, components;
    J_COLOR_SPACE space;
    int quality;
    bool progressive, arithmetic, optimize;
    int restartRows;
    int hSample, vSample; // of the first component (2, 2: 4:2:0)
};

// A picture of that kind with a pattern of colours, encoded by libjpeg.
std::string Encode(const Kind& k) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(k.width);
    info.image_height = static_cast<JDIMENSION>(k.height);
    info.input_components = k.components;
    info.in_color_space = k.space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, k.quality, TRUE);
    if (k.progressive) jpeg_simple_progression(&info);
#ifdef C_ARITH_CODING_SUPPORTED
    info.arith_code = k.arithmetic ? TRUE : FALSE;
#endif
    info.optimize_coding = k.optimize ? TRUE : FALSE;
    info.restart_in_rows = k.restartRows;
    if (k.components == 3) {
        info.comp_info[0].h_samp_factor = k.hSample;
        info.comp_info[0].v_samp_factor = k.vSample;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(k.width * k.components));
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 37 + info.next_scanline * 11) & 0xFF);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds = SourceFiles("data/JPG", ".jpg", 2);
    for (std::string& picture : SourceFiles("data/Pictures", ".jpg", 2)) seeds.push_back(picture);
    const Kind kinds[] = {
        {16, 16, 3, JCS_RGB, 75, false, false, false, 0, 2, 2},
        {17, 9, 3, JCS_RGB, 90, false, false, true, 0, 1, 1},
        {24, 16, 3, JCS_RGB, 50, false, false, false, 0, 2, 1},
        {32, 24, 3, JCS_RGB, 80, true, false, false, 0, 2, 2},
        {20, 20, 3, JCS_RGB, 70, false, true, false, 0, 2, 2},
        {40, 32, 3, JCS_RGB, 60, false, false, false, 1, 2, 2},
        {1, 1, 3, JCS_RGB, 100, false, false, false, 0, 1, 1},
        {19, 13, 1, JCS_GRAYSCALE, 85, true, false, false, 1, 1, 1},
        {8, 8, 4, JCS_CMYK, 75, false, false, false, 0, 1, 1},
    };
    for (const Kind& k : kinds) seeds.push_back(Encode(k));
    // cut short in its scan
    seeds.push_back(seeds[seeds.size() - 4].substr(0, seeds[seeds.size() - 4].size() / 2));
    // a header whose frame claims 65500 x 65500 pixels
    std::string huge = Encode(kinds[0]);
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == '\xff' && huge[i + 1] == '\xc0') {
            huge[i + 5] = huge[i + 7] = '\xff';
            huge[i + 6] = huge[i + 8] = '\xdc';
            break;
        }
    seeds.push_back(huge);
    return seeds;
}

} // namespace
QOR_FUZZ_TARGET(jpeg, Run, Seeds, "jpeg.dict")
} // namespace jpeg_target
} // namespace qor::fuzz

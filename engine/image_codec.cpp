/*
 * Turns PNG and JPEG bytes into RGBA pixels, and RGBA pixels into JPEG bytes. decodeImage picks
 * the reader by the leading bytes, and both readers check the sides before they allocate pixels.
 * The JPEG reader and writer share one error set-up, in which a fatal error jumps back into
 * decodeJpeg or encodeJpeg for the clean-up. Decoding reports a failure as a text in the result,
 * encoding as an empty vector.
 */
#include "engine/image_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

#include "engine/messages.h"

namespace zoka::engine {
namespace {

// A progressive JPEG may hold any number of scans, each a pass over the whole
// picture; real pictures hold about ten.
constexpr int kMaxJpegScans = 256;

std::string sizeText(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool sideFits(std::uint64_t side) {
    // 1 and 8192 fit, 0 and 8193 do not. Two sides that fit need at most 8192 * 8192 * 4 =
    // 268435456 bytes, and each converts to int32 without loss.
    return side >= 1 && side <= static_cast<std::uint64_t>(kMaxTextureSide);
}

ImageResult failure(std::string_view what, std::string_view detail) {
    ImageResult r;
    r.error = std::string(what) + std::string(detail);
    return r;
}

bool isPng(std::span<const std::uint8_t> b) {
    // The size is tested first, as png_sig_cmp reads eight bytes. It returns 0 on a match.
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}

bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// ---- PNG, through libpng's simplified reader (it keeps its own jumps). ----

ImageResult decodePng(std::span<const std::uint8_t> bytes) {
    png_image image;
    // libpng expects the structure zeroed apart from the version before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return failure(msg::kImagePngFailed, image.message);
    if (!sideFits(image.width) || !sideFits(image.height)) {
        // The successful begin left libpng holding reader state, which this early return has to
        // release. A failing libpng call releases it by itself.
        png_image_free(&image);
        return failure(msg::kImageTooLarge, sizeText(image.width, image.height));
    }
    DecodedImage out;
    out.width = static_cast<std::int32_t>(image.width);
    out.height = static_cast<std::int32_t>(image.height);
    // Read before the next line replaces the file's own format with the one wanted for the output.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format just set: 3 x 2 pixels take 3 * 2 * 4 = 24 bytes.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without gaps, the top one first.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return failure(msg::kImagePngFailed, image.message);
    ImageResult r;
    r.image = std::move(out);
    return r;
}

// ---- JPEG, through libjpeg's reader and writer. ----
// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the call that set the jump. Its warnings (a cut
// file is "completed" with grey after one) count as failures too, so a cut
// file gives no picture. Nothing goes to stderr.

struct JpegErrors {
    // Must stay the first member: the callbacks get a pointer to it and cast that to JpegErrors.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->text);
    std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level >= 0) return;  // trace lines
    // Only the first warning's text is kept, while the count goes on for decodeJpeg to test.
    if (e->mgr.num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, e->text);
}

void jpegProgress(j_common_ptr cinfo) {
    // The cast holds because only decodeJpeg installs this callback. Scan 257 is the first one
    // refused.
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number <= kMaxJpegScans) return;
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(e->text, sizeof e->text, "%s", msg::kImageTooManyScans.data());
    std::longjmp(e->jump, 1);
}

void setUpErrors(JpegErrors& e) {
    // Fills in every handler, format_message among them, so the two replacements have to come
    // after it.
    jpeg_std_error(&e.mgr);
    e.mgr.error_exit = &jpegErrorExit;
    e.mgr.emit_message = &jpegMessage;
    e.text[0] = '\0';
}

// Everything the jump must find intact lives behind one pointer that is not
// changed after the jump is set.
struct JpegReader {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    DecodedImage out;
};

bool readJpeg(JpegReader& r, std::span<const std::uint8_t> bytes) {
    jpeg_mem_src(&r.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&r.cinfo, TRUE);
    if (!sideFits(r.cinfo.image_width) || !sideFits(r.cinfo.image_height)) {
        // The text carries the size out to decodeJpeg, which takes false to mean a picture that is
        // too large.
        std::snprintf(r.errors.text, sizeof r.errors.text, "%s",
                      sizeText(r.cinfo.image_width, r.cinfo.image_height).c_str());
        return false;
    }
    // Reading the header sets a default here and starting the decompression acts on it, so the
    // choice belongs between the two. The fourth byte of each pixel is filled with 255.
    r.cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&r.cinfo);
    r.out.width = static_cast<std::int32_t>(r.cinfo.output_width);
    r.out.height = static_cast<std::int32_t>(r.cinfo.output_height);
    const std::size_t stride = std::size_t{r.cinfo.output_width} * 4;
    r.out.rgba.resize(stride * r.cinfo.output_height);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        // libjpeg moves output_scanline on as it delivers rows. With a width of 3 the stride is
        // 12, so row 1 starts at byte 12.
        JSAMPROW row = r.out.rgba.data() + stride * r.cinfo.output_scanline;
        jpeg_read_scanlines(&r.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

ImageResult decodeJpeg(std::span<const std::uint8_t> bytes) {
    // make_unique zeroes the structure, so jpeg_destroy_decompress finds a null memory manager if
    // creation itself fails and jumps.
    auto reader = std::make_unique<JpegReader>();
    JpegReader* const r = reader.get();
    r->cinfo.err = &r->errors.mgr;
    setUpErrors(r->errors);
    // setjmp returns 0 when first called; a longjmp from a callback comes back here with 1.
    if (setjmp(r->errors.jump)) {
        jpeg_destroy_decompress(&r->cinfo);
        return failure(msg::kImageJpegFailed, r->errors.text);
    }
    jpeg_create_decompress(&r->cinfo);
    // Set after jpeg_create_decompress, which clears the structure except for the error pointer.
    r->progress.progress_monitor = &jpegProgress;
    r->cinfo.progress = &r->progress;
    const bool read = readJpeg(*r, bytes);
    jpeg_destroy_decompress(&r->cinfo);
    if (!read) return failure(msg::kImageTooLarge, r->errors.text);
    // The warnings are still readable after the destroy, because they live in the reader and not
    // in libjpeg's memory.
    if (r->errors.mgr.num_warnings > 0) return failure(msg::kImageJpegFailed, r->errors.text);
    ImageResult result;
    result.image = std::move(r->out);
    return result;
}

struct JpegWriter {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

}  // namespace

ImageResult decodeImage(std::span<const std::uint8_t> bytes) {
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
    return failure(msg::kImageUnknownFormat, "");
}

std::vector<std::uint8_t> encodeJpeg(std::span<const std::uint8_t> rgba, std::int32_t width,
                                     std::int32_t height, int quality) {
    // A negative side becomes 0 and fails the test, so the size product is reached only with good
    // sides. A 2 x 2 picture must come with exactly 16 bytes.
    if (!sideFits(static_cast<std::uint64_t>(std::max(width, 0))) ||
        !sideFits(static_cast<std::uint64_t>(std::max(height, 0))) ||
        rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return {};
    auto writer = std::make_unique<JpegWriter>();
    JpegWriter* const w = writer.get();
    w->cinfo.err = &w->errors.mgr;
    setUpErrors(w->errors);
    if (setjmp(w->errors.jump)) {
        jpeg_destroy_compress(&w->cinfo);
        std::free(w->buffer);
        return {};
    }
    jpeg_create_compress(&w->cinfo);
    // With a null buffer libjpeg allocates one with malloc and grows it as needed, hence std::free
    // below.
    jpeg_mem_dest(&w->cinfo, &w->buffer, &w->size);
    w->cinfo.image_width = static_cast<JDIMENSION>(width);
    w->cinfo.image_height = static_cast<JDIMENSION>(height);
    w->cinfo.input_components = 4;
    w->cinfo.in_color_space = JCS_EXT_RGBA;
    // Needs in_color_space to be set already, and sets a quality of its own, so the caller's
    // quality has to follow.
    jpeg_set_defaults(&w->cinfo);
    jpeg_set_quality(&w->cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&w->cinfo, TRUE);
    const std::size_t stride = std::size_t(width) * 4;
    while (w->cinfo.next_scanline < w->cinfo.image_height) {
        // libjpeg takes rows as non-const; it only reads them.
        JSAMPROW row = const_cast<std::uint8_t*>(rgba.data()) + stride * w->cinfo.next_scanline;
        jpeg_write_scanlines(&w->cinfo, &row, 1);
    }
    jpeg_finish_compress(&w->cinfo);
    // Copied only after the finish, which flushes the last bytes and stores the final buffer and
    // size.
    std::vector<std::uint8_t> out(w->buffer, w->buffer + w->size);
    jpeg_destroy_compress(&w->cinfo);
    std::free(w->buffer);
    return out;
}

}  // namespace zoka::engine

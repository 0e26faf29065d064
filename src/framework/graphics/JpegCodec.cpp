/*
 * Decodes JPEG data in memory into 24-bit B, G, R rows supplied by a caller, and encodes such rows
 * as JPEG through libjpeg. The library reports fatal errors through OnError, which formats the
 * message and jumps back to the setjmp in each function; Fail then throws a JpegError, and the
 * guard objects destroy the library state and free the output buffer as the exception unwinds.
 * Grayscale, RGB and CMYK sources are all converted to three bytes per pixel.
 */
#include "framework/graphics/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "framework/graphics/BmpCodec.h"  // the shared size limits

namespace {

// The library's error manager extended with a way back into our code. Leaving
// through longjmp is the library's documented way out of its error callback;
// the frames skipped are the library's own C frames.
struct ErrorManager {
  // pub must stay the first member: OnError casts the library's error pointer back to
  // ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  cinfo->err->format_message(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings are ignored except the one for a file that ends before its image:
// the library would fill the rest grey, which hides a damaged file.
void OnMessage(j_common_ptr cinfo, int level) {
  // Level -1 is a warning; only the premature end-of-file warning is raised as an error.
  if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

void InstallErrorManager(ErrorManager& err, jpeg_error_mgr*& slot) {
  slot = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
}

[[noreturn]] void Fail(const ErrorManager& err) { throw JpegError(std::string("JPEG error: ") + err.message); }

// The guards are built after the create call, so destroy always runs on an initialised struct,
// including when an error throws.
struct DecompressGuard {
  jpeg_decompress_struct* cinfo;
  ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};
struct CompressGuard {
  jpeg_compress_struct* cinfo;
  ~CompressGuard() { jpeg_destroy_compress(cinfo); }
};

}  // namespace

JpegInfo DecodeJpeg(const std::uint8_t* data, std::size_t size, const JpegRowTarget& target,
                    std::size_t& consumed) {
  // An empty buffer is rejected before the library sees it.
  if (size == 0) throw JpegError("JPEG error: the data is empty");
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  InstallErrorManager(err, cinfo.err);
  jpeg_create_decompress(&cinfo);
  DecompressGuard guard{&cinfo};
  // A library error raised after this point returns here with a nonzero value and is thrown as a
  // JpegError.
  if (setjmp(err.jump)) Fail(err);

  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  JpegInfo info;
  info.components = cinfo.num_components;
  // Gray output has one component, CMYK (from CMYK or YCCK sources) has four, and every other
  // colour space is converted to RGB with three.
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      break;
    default:
      cinfo.out_color_space = JCS_RGB;
      break;
  }
  jpeg_start_decompress(&cinfo);
  info.width = static_cast<int>(cinfo.output_width);
  info.height = static_cast<int>(cinfo.output_height);
  // The size is checked before the target is called, so a huge image allocates nothing.
  const std::int64_t pixels = std::int64_t{info.width} * info.height;
  if (info.width > kBmpMaxDimension || info.height > kBmpMaxDimension || pixels > kBmpMaxPixels)
    throw JpegError("JPEG error: the image size " + std::to_string(info.width) + " x " +
                    std::to_string(info.height) + " is too large");

  // Adobe writes CMYK inverted; the marker tells.
  const bool invertedCmyk = cinfo.out_color_space == JCS_CMYK && cinfo.saw_Adobe_marker;
  const int comps = cinfo.output_components;
  // A one-row sample buffer in the image pool, released when the guard destroys cinfo.
  JSAMPARRAY scan = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              cinfo.output_width * static_cast<JDIMENSION>(comps), 1);
  std::ptrdiff_t step = 0;
  // Each output row holds width * 3 bytes, whatever the component count of the source.
  std::uint8_t* row0 = target(info, step);
  if (row0 == nullptr) throw JpegError("JPEG error: no memory for the image");
  while (cinfo.output_scanline < cinfo.output_height) {
    // y is read before jpeg_read_scanlines, which advances output_scanline.
    const int y = static_cast<int>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, scan, 1);
    const JSAMPLE* s = scan[0];
    std::uint8_t* d = row0 + step * y;
    for (int x = 0; x < info.width; ++x, d += 3, s += comps) {
      if (comps == 1) {
        d[0] = d[1] = d[2] = s[0];
      } else if (comps == 3) {
        // The library gives R, G, B; the output order is B, G, R.
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      } else {
        int c = s[0], m = s[1], ye = s[2], k = s[3];
        // The channels are brought to "255 minus ink" form and multiplied by k. In inverted form,
        // c = 255 and k = 128 give red = 255 * 128 / 255 = 128; all zeros in non-inverted form
        // give white.
        if (!invertedCmyk) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
        d[0] = static_cast<std::uint8_t>(ye * k / 255);
        d[1] = static_cast<std::uint8_t>(m * k / 255);
        d[2] = static_cast<std::uint8_t>(c * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  // The bytes the library has not consumed remain in bytes_in_buffer, so this difference is where
  // the JPEG ends.
  consumed = size - cinfo.src->bytes_in_buffer;
  return info;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, int quality, bool grayscale,
                                     const std::function<const std::uint8_t*(int y)>& row) {
  // The image must have positive width and height.
  if (width <= 0 || height <= 0) throw JpegError("JPEG error: cannot encode an empty image");
  jpeg_compress_struct cinfo;
  ErrorManager err;
  InstallErrorManager(err, cinfo.err);
  jpeg_create_compress(&cinfo);
  CompressGuard guard{&cinfo};
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  struct BufferGuard {
    unsigned char** p;
    // Frees the buffer that jpeg_mem_dest allocates, on both a normal return and a throw.
    ~BufferGuard() { std::free(*p); }
  } bufferGuard{&buffer};
  if (setjmp(err.jump)) Fail(err);

  jpeg_mem_dest(&cinfo, &buffer, &length);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = grayscale ? 1 : 3;
  cinfo.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  // The colour space must be set before jpeg_set_defaults, which chooses its settings from it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  JSAMPARRAY scan = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(width * cinfo.input_components), 1);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* s = row(static_cast<int>(cinfo.next_scanline));
    JSAMPLE* d = scan[0];
    for (int x = 0; x < width; ++x, s += 3) {
      // Input rows are B, G, R. Gray uses weights of 0.299, 0.587 and 0.114, rounded: pure red
      // gives (255 * 299 + 500) / 1000 = 76.
      if (grayscale) {
        *d++ = static_cast<JSAMPLE>((s[2] * 299 + s[1] * 587 + s[0] * 114 + 500) / 1000);
      } else {
        *d++ = s[2];
        *d++ = s[1];
        *d++ = s[0];
      }
    }
    jpeg_write_scanlines(&cinfo, scan, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The vector copies the data before bufferGuard frees the library's buffer.
  return std::vector<std::uint8_t>(buffer, buffer + length);
}

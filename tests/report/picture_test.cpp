// Pictures from uploads, BLOBs and templates: dimensions read from the header and bounded
// before any pixel is allocated; the upload check answers in words a user can act on.
#include <gtest/gtest.h>
#include <zlib.h>

#include "pdf_probe.h"
#include "report/error.h"
#include "report/image.h"
#include "report/picture_check.h"
#include "report/qr_image.h"

namespace report {
namespace {

// Appends the low `bytes` bytes of value, most significant first: bigEndian(s, 67, 2) adds 0x00
// then 0x43.
void bigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The same bytes least significant first, the order the bitmap header stores them in.
void littleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A baseline grey JPEG of flat blocks: one-code Huffman tables make every block two zero
// bits. `dataBytes` cuts the scan short, as a crafted file does.
std::string jpeg(int width, int height, std::size_t dataBytes = std::string::npos) {
  std::string j = "\xFF\xD8";
  j += "\xFF\xDB";
  // Segment lengths count their own two length bytes: 67 is 2 length bytes, 1 table-id byte and 64
  // quantizer entries, all of them 1.
  bigEndian(j, 67, 2);
  j += '\0';
  j.append(64, '\x01');
  j += "\xFF\xC0";
  // 11 is 2 length bytes, 1 precision byte, 2 for height, 2 for width and 4 for the single
  // component; height is written before width.
  bigEndian(j, 11, 2);
  j += '\x08';
  bigEndian(j, static_cast<std::uint32_t>(height), 2);
  bigEndian(j, static_cast<std::uint32_t>(width), 2);
  j += std::string("\x01\x01\x11\x00", 4);
  for (char table : {'\x00', '\x10'}) {  // DC then AC: one code of one bit for symbol 0
    j += "\xFF\xC4";
    // Each table segment is 20 bytes: 2 length, 1 table byte, 16 code-length counts of which only
    // the first is 1, and 1 symbol.
    bigEndian(j, 20, 2);
    j += table;
    j += '\x01';
    j.append(15, '\0');
    j += '\0';
  }
  j += "\xFF\xDA";
  // 8 is the 2 length bytes plus the 6 bytes that follow.
  bigEndian(j, 8, 2);
  j += std::string("\x01\x01\x00\x00\x3F\x00", 6);
  // Blocks are 8x8, rounded up on each side, and each costs two bits: jpeg(16, 8) has 2 blocks, 4
  // bits, 1 scan byte; jpeg(40000, 10, 100) would need 10000 blocks and 2500 bytes but keeps only
  // 100.
  const std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) * ((height + 7) / 8);
  j.append(std::min(dataBytes, (blocks * 2 + 7) / 8), '\0');
  j += "\xFF\xD9";
  return j;
}

// Writes the length, which counts the data alone, then type and data, then a CRC-32 computed over
// type and data together.
void pngChunk(std::string& out, const char* type, const std::string& data) {
  bigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
  const std::string typed = type + data;
  out += typed;
  bigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))), 4);
}

// An RGB PNG of white pixels with valid checksums; only the first `rows` rows carry data.
std::string png(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
  std::string header;
  bigEndian(header, width, 4);
  bigEndian(header, height, 4);
  // The header is 13 bytes: width and height of 4 bytes each, then five one-byte fields.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string raw;
  // Each row is a filter byte of 0 followed by width*3 bytes; with fewer rows than height the
  // header still claims the full size, so png(30000, 30000, 1) stays small.
  for (std::uint32_t y = 0; y < rows; ++y) raw += '\0' + std::string(width * 3, '\xFF');
  // compressBound leaves room for the worst case; the buffer is shrunk to what compress wrote.
  std::string packed(compressBound(raw.size()), '\0');
  uLongf size = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  packed.resize(size);
  std::string p = "\x89PNG\r\n\x1A\n";
  pngChunk(p, "IHDR", header);
  pngChunk(p, "IDAT", packed);
  pngChunk(p, "IEND", "");
  return p;
}

// A 24-bit bitmap header; the pixel data is there only when `withData`.
std::string bmp(std::int32_t width, std::int32_t height, bool withData) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded to 16, so bmp(5, 4,
  // true) is 54 + 64 = 118 bytes.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  std::string b = "BM";
  littleEndian(b, 54 + rowBytes * height, 4);
  littleEndian(b, 0, 4);
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right after them.
  littleEndian(b, 54, 4);
  littleEndian(b, 40, 4);
  littleEndian(b, static_cast<std::uint32_t>(width), 4);
  littleEndian(b, static_cast<std::uint32_t>(height), 4);
  littleEndian(b, 1, 2);
  littleEndian(b, 24, 2);
  // Zeroes fill the remaining 24 bytes of the 40-byte info header.
  b.append(24, '\0');
  if (withData) b.append(static_cast<std::size_t>(rowBytes) * height, '\x80');
  return b;
}

TEST(Picture, CraftedJpegIsSmallAndClaimsAHugeWidth) {
  // 138 bytes of segments, the 100 kept scan bytes and 2 end bytes make 240 bytes for a picture
  // claiming 40000 x 10.
  const std::string crafted = jpeg(40000, 10, 100);
  EXPECT_LT(crafted.size(), 400u);
}

TEST(Picture, OversizedHeadersAreRefusedBeforeAnyPixelIsAllocated) {
  const struct {
    const char* label;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"jpeg wider than cairo draws", jpeg(40000, 10, 100), "La imagen mide 40000 x 10 píxeles; el máximo es 32767"},
      {"jpeg over the pixel count", jpeg(7000, 7000, 100), "La imagen mide 7000 x 7000 píxeles (49 megapíxeles); el máximo es 40"},
      {"png over the pixel count", png(30000, 30000, 1), "La imagen mide 30000 x 30000 píxeles (900 megapíxeles)"},
      {"png wider than cairo draws", png(100000, 1, 1), "La imagen mide 100000 x 1 píxeles; el máximo es 32767"},
      {"bmp over the pixel count", bmp(8000, 8000, false), "La imagen mide 8000 x 8000 píxeles (64 megapíxeles)"},
  };
  for (const auto& c : cases) {
    // rfind(message, 0) == 0 checks that the problem text starts with the message, so trailing
    // detail may differ; decodeImage must refuse the same bytes by throwing.
    EXPECT_EQ(pictureProblem(c.bytes).rfind(c.message, 0), 0u) << c.label << ": " << pictureProblem(c.bytes);
    EXPECT_THROW(decodeImage(c.bytes), Error) << c.label;
  }
}

TEST(Picture, LimitsAreTheCallersToChoose) {
  // 16 x 8 = 128 pixels exceeds this maxPixels of 100 and is refused, while 10 x 10 = 100 passes,
  // so a picture exactly at the limit is accepted.
  const PictureLimits small{.maxPixels = 100, .maxSide = 32767};
  EXPECT_EQ(pictureProblem(jpeg(16, 8), small).rfind("La imagen mide 16 x 8 píxeles", 0), 0u);
  EXPECT_EQ(pictureProblem(jpeg(10, 10), small), "");
}

TEST(Picture, PicturesWithinTheLimitsDecodeAndPassTheUploadCheck) {
  const struct {
    const char* label;
    std::string bytes;
    int width, height;
  } cases[] = {
      {"jpeg", jpeg(16, 8), 16, 8},
      {"png", png(3, 2, 2), 3, 2},
      {"bmp", bmp(5, 4, true), 5, 4},
      {"qr code", qrImage("FV-12", 2), 0, 0},
  };
  for (const auto& c : cases) {
    // Every case must pass the upload check and decode; the QR case has width 0, so its size is
    // not compared.
    EXPECT_EQ(pictureProblem(c.bytes), "") << c.label;
    const auto image = decodeImage(c.bytes);
    if (c.width) {
      EXPECT_EQ(image->width(), c.width) << c.label;
      EXPECT_EQ(image->height(), c.height) << c.label;
    }
  }
}

TEST(Picture, WhatIsNotADrawablePictureGetsAMessageForTheUser) {
  // The PNG cut at 40 bytes keeps the 8-byte signature and the 25-byte header chunk and ends
  // inside the data chunk's length and type; the bitmap header promises 64 pixel bytes that are
  // absent.
  const std::pair<std::string, const char*> cases[] = {
      {"GIF89a\x01\x00\x01\x00", "Las imágenes GIF no se pueden usar"},
      {"hola", "El archivo no es una imagen"},
      {"", "El archivo no es una imagen"},
      {"\xFF\xD8\xFF\xE0 cut short", "La imagen JPEG está dañada"},
      {png(3, 2, 2).substr(0, 40), "La imagen PNG está dañada"},
      {bmp(5, 4, false), "La imagen BMP está dañada"},
  };
  for (const auto& [bytes, message] : cases) {
    const std::string problem = pictureProblem(bytes);
    EXPECT_EQ(problem.rfind(message, 0), 0u) << problem;
    EXPECT_EQ(problem.find("ERROR"), std::string::npos) << "ui::error adds the prefix";
  }
}

// A 300-byte JPEG claiming 40,000 pixels of width ended the process: cairo refused the
// surface and the decoder wrote through its null data.
TEST(Print, OversizedPictureInABlobIsSkippedWithAWarning) {
  test::Scratch scratch;
  const std::string xml =
      "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"M\" Height=\"60\" Width=\"700\" DataSetName=\"Fotos\">"
      "<TfrxPictureView Name=\"Foto\" Width=\"60\" Height=\"60\" DataSetName=\"Fotos\" DataField=\"Imagen\"/>"
      "<TfrxPictureView Name=\"Ajustada\" Left=\"70\" Width=\"60\" Height=\"60\" AutoSize=\"True\" "
      "DataSetName=\"Fotos\" DataField=\"Imagen\"/>"
      "<TfrxMemoView Name=\"Nombre\" Left=\"140\" Width=\"200\" Height=\"20\" Text=\"[Fotos.&#34;Nombre&#34;]\"/>"
      "</TfrxMasterData></TfrxReportPage></TfrxReport>";
  Dataset fotos;
  fotos.fields = {{"Nombre", FieldType::Text}, {"Imagen", FieldType::Blob}};
  // "Ancha" carries the 40000-wide JPEG and "Normal" a 16 x 16 one; both picture views, one with
  // AutoSize, read that same field.
  fotos.rows = {{"Ancha", Bytes{std::make_shared<const std::string>(jpeg(40000, 10, 100))}},
                {"Normal", Bytes{std::make_shared<const std::string>(jpeg(16, 16))}}};
  PrintRequest request;
  request.rowSets = {{"Fotos", fotos}};
  const PrintResult result = test::printXml(scratch, xml, request);
  // The print must still succeed: both names appear and the oversized picture only yields a
  // warning naming its size.
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = test::PdfProbe(scratch.path("out.pdf")).text();
  EXPECT_NE(text.find("Ancha"), std::string::npos);
  EXPECT_NE(text.find("Normal"), std::string::npos);
  ASSERT_FALSE(result.warnings.empty());
  EXPECT_NE(result.warnings[0].find("40000 x 10"), std::string::npos) << result.warnings[0];
}

}  // namespace
}  // namespace report

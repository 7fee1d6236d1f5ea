/*
 * Checks the pure helpers behind the product screens: reading and writing amounts, deriving prices
 * and margins from the cost, decoding webcam pictures and drawing QR bitmaps.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/amount_box.h"
#include "masterdata/products.h"
#include "masterdata/webcam_image.h"
#include "report/error.h"
#include "report/qr_image.h"
#include "support/test_pictures.h"

namespace {

TEST(ProductAmounts, BoxesReadTheRegionalFormAndPlainDecimals) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // A dot followed by three digits is read as a thousands separator ("1.250" is 1250), while "1.5"
  // and "1234.56" are decimals. A currency sign is skipped and empty text is zero.
  for (const Case& c : {Case{"1.234,5", 1234.5}, Case{"1.250", 1250.0}, Case{"12.500.000", 12500000.0},
                        Case{"1.5", 1.5}, Case{"1234.56", 1234.56}, Case{"$ 2.000,00", 2000.0}, Case{"", 0.0},
                        Case{"30", 30.0}, Case{"-5,5", -5.5}, Case{"abc", std::nullopt}, Case{"1,2,3", std::nullopt},
                        Case{"12a", std::nullopt}})
    EXPECT_EQ(common::parseAmount(c.text), c.value) << c.text;
  EXPECT_EQ(common::amountText(1234.5), "1.234,50");
}

TEST(ProductPrices, MarginsAndPricesFollowTheCostAndAZeroCostHasNoMargin) {
  EXPECT_EQ(masterdata::priceFromMargin(1000, 30), 1300);
  // 333.33 × 1.10 = 366.663, kept to two decimals as 366.66. A price of 4 on a cost of 3 is a
  // margin of 1/3 = 33.33%, and a zero cost gives no margin.
  EXPECT_EQ(masterdata::priceFromMargin(333.33, 10), 366.66);
  EXPECT_EQ(masterdata::priceFromMargin(0, 50), 0);
  EXPECT_EQ(masterdata::marginFromPrice(1000, 1250), 25);
  EXPECT_EQ(masterdata::marginFromPrice(3, 4), 33.33);
  EXPECT_EQ(masterdata::marginFromPrice(0, 999), std::nullopt);
}

TEST(WebcamPicture, OnlyBase64PicturesAreTaken) {
  const std::string pngBase64 = test::kTinyPngBase64;
  // Both a PNG data URL and bare base64 decode to bytes starting with the PNG signature. Other
  // media types, a data URL without ;base64, bad characters and empty text are refused.
  for (const std::string& ok : {"data:image/png;base64," + pngBase64, pngBase64}) {
    auto bytes = masterdata::webcamPicture(ok);
    ASSERT_TRUE(bytes) << ok;
    EXPECT_EQ(bytes->substr(0, 4), "\x89PNG") << ok;
  }
  for (const std::string& bad : {std::string("data:text/plain;base64,aG9sYQ=="), std::string("aG9sYQ=="),
                                 "data:image/png," + pngBase64, std::string("iVBOR*w0K"), std::string()})
    EXPECT_FALSE(masterdata::webcamPicture(bad)) << bad;
}

TEST(QrImage, IsASquareBitmapWithAQuietZone) {
  std::string bmp = report::qrImage("7700000001238");
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Reads three bytes little-endian, enough for the small header values checked here.
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16;
  };
  // 21 modules (version 1) and 4 on each side, 4 pixels each.
  EXPECT_EQ(le32(18), 116u);
  EXPECT_EQ(le32(22), 116u);
  // Width and height at offsets 18 and 22 are (21 + 2 × 4) × 4 = 116 pixels. The size field at
  // offset 2 equals the whole string, and the first pixel byte after the 54-byte header is white.
  EXPECT_EQ(le32(2), bmp.size());
  EXPECT_EQ(static_cast<unsigned char>(bmp[54]), 0xff);  // the corner is quiet
  // Another code gives another image, and an empty code throws report::Error.
  EXPECT_NE(report::qrImage("7700000001245"), bmp);
  EXPECT_THROW(report::qrImage(""), report::Error);
}

}  // namespace

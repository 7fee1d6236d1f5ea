// masterdata/product_photos.h — a product's pictures in fotografias (Modulo "Productos",
// Enlace = its PLU): its photos ("Foto", several) and its QR image ("QR", one). Bytes are
// stored as given; callers check them with ui::pictureType first.
//
//   masterdata::addProductPhoto(*c, plu, file.bytes);
//   std::vector<std::int64_t> ids = masterdata::productPhotoIds(*c, plu);   // oldest first
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"

namespace masterdata {

std::vector<std::int64_t> productPhotoIds(db::Connection& c, const std::string& plu);
// The bytes of one of the product's photos; nothing when it is gone.
std::optional<std::string> productPhoto(db::Connection& c, const std::string& plu, std::int64_t id);
std::optional<std::string> firstProductPhoto(db::Connection& c, const std::string& plu);
void addProductPhoto(db::Connection& c, const std::string& plu, const std::string& bytes);
void deleteProductPhoto(db::Connection& c, const std::string& plu, std::int64_t id);

// Creates the product's QR row or replaces its picture.
void storeProductQr(db::Connection& c, const std::string& plu, const std::string& bytes);
std::optional<std::string> productQr(db::Connection& c, const std::string& plu);
// The QR image of the bar code (a BMP drawn here), stored first when the product has none or
// one of another code.
std::string productQrFor(db::Connection& c, const std::string& plu, const std::string& codigoBarras);

}  // namespace masterdata

/*
 * Stores and reads a product's images in fotografias. Modulo 'Productos' with Enlace holding the
 * PLU picks the product, and Tipo tells photos ('Foto') apart from the QR image ('QR'). Photos are
 * kept as many rows. storeProductQr replaces the QR as a whole, and productQrFor writes it only
 * when the image changes.
 */
#include "masterdata/product_photos.h"

#include "db/transaction.h"
#include "report/qr_image.h"

namespace masterdata {

namespace {
// Returns nothing both for a missing row and for a NULL Imagen; otherwise the bytes come back as
// text.
std::optional<std::string> bytesOf(std::optional<db::Row> row) {
  if (!row || row->isNull("Imagen")) return std::nullopt;
  return row->text("Imagen");
}
}  // namespace

std::vector<std::int64_t> productPhotoIds(db::Connection& c, const std::string& plu) {
  std::vector<std::int64_t> ids;
  for (const db::Row& row : c.query("SELECT Id FROM fotografias WHERE Enlace = :Plu AND Modulo = 'Productos' "
                                    "AND Tipo = 'Foto' ORDER BY Id")
                                .bind("Plu", plu)
                                .all())
    ids.push_back(row.integer("Id"));
  return ids;
}

std::optional<std::string> productPhoto(db::Connection& c, const std::string& plu, std::int64_t id) {
  // Also matching Plu, Modulo and Tipo means an id belonging to another product's photo, or to a
  // QR, yields nothing.
  return bytesOf(c.query("SELECT Imagen FROM fotografias WHERE Id = :Id AND Enlace = :Plu AND Modulo = 'Productos' "
                         "AND Tipo = 'Foto'")
                     .bind("Id", id)
                     .bind("Plu", plu)
                     .optional());
}

std::optional<std::string> firstProductPhoto(db::Connection& c, const std::string& plu) {
  // The first photo is the one with the lowest Id.
  return bytesOf(c.query("SELECT Imagen FROM fotografias WHERE Enlace = :Plu AND Modulo = 'Productos' "
                         "AND Tipo = 'Foto' ORDER BY Id LIMIT 1")
                     .bind("Plu", plu)
                     .optional());
}

void addProductPhoto(db::Connection& c, const std::string& plu, const std::string& bytes) {
  c.query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Productos', :Plu, :Imagen, 'Foto')")
      .bind("Plu", plu)
      .bind("Imagen", db::Blob{bytes})
      .execute();
}

void deleteProductPhoto(db::Connection& c, const std::string& plu, std::int64_t id) {
  c.query("DELETE FROM fotografias WHERE Id = :Id AND Enlace = :Plu AND Modulo = 'Productos' AND Tipo = 'Foto'")
      .bind("Id", id)
      .bind("Plu", plu)
      .execute();
}

void storeProductQr(db::Connection& c, const std::string& plu, const std::string& bytes) {
  // The delete and the insert commit together, leaving one QR row for the product.
  db::Transaction tx(c);
  tx.query("DELETE FROM fotografias WHERE Enlace = :Plu AND Modulo = 'Productos' AND Tipo = 'QR'")
      .bind("Plu", plu)
      .execute();
  tx.query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Productos', :Plu, :Imagen, 'QR')")
      .bind("Plu", plu)
      .bind("Imagen", db::Blob{bytes})
      .execute();
  tx.commit();
}

std::optional<std::string> productQr(db::Connection& c, const std::string& plu) {
  // Takes the newest row by Id, in case more than one exists.
  return bytesOf(c.query("SELECT Imagen FROM fotografias WHERE Enlace = :Plu AND Modulo = 'Productos' "
                         "AND Tipo = 'QR' ORDER BY Id DESC LIMIT 1")
                     .bind("Plu", plu)
                     .optional());
}

std::string productQrFor(db::Connection& c, const std::string& plu, const std::string& codigoBarras) {
  std::string bytes = report::qrImage(codigoBarras);
  // An empty optional never equals the bytes, so the first call stores the QR. Later calls write
  // only when the generated image differs from the stored one.
  if (productQr(c, plu) != bytes) storeProductQr(c, plu, bytes);
  return bytes;
}

}  // namespace masterdata

/*
 * Stores the line-detail dialog. storeLineDetail opens one transaction, and storeIn checks the
 * document type and locks a header that is not voided. storeLine then validates and writes each
 * line in turn, and totalize runs once at the end. The first refused line stops the loop and its
 * outcome is returned.
 */
#include "documents/line_detail.h"

#include <cmath>

#include "common/permissions.h"
#include "documents/document_transaction.h"
#include "documents/lines.h"

namespace documents {

namespace {

// Amounts are stored to the cent: a price that differs by less was not changed.
bool samePrice(double a, double b) { return std::fabs(a - b) < 0.005; }

Outcome storeLine(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                  const LineDetail& line) {
  // Non-finite values are refused along with zero and negatives; a NaN would otherwise get past
  // the comparison.
  if (!std::isfinite(line.cantidad) || line.cantidad <= 0)
    return Outcome::refused(Refusal::Datos, "Digite una cantidad mayor que cero.");
  if (!std::isfinite(line.precioConDescuento) || line.precioConDescuento < 0)
    return Outcome::refused(Refusal::Datos, "Digite un precio válido.");
  // The Id is matched together with the document key and locked, so a line of another document, or
  // one deleted in the meantime, is refused.
  auto stored = tx.query("SELECT PrecioConDescuento FROM documentos_detalle WHERE Id = :Id AND Empresa = :Empresa "
                         "AND Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero FOR UPDATE")
                    .bind("Id", line.id)
                    .bind("Empresa", key.empresa)
                    .bind("Sucursal", key.sucursal)
                    .bind("Documento", key.documento)
                    .bind("Numero", key.numero)
                    .optional();
  if (!stored) return Outcome::refused(Refusal::Datos, "El producto ya no está en el documento " + mark(key));
  // Only a price change needs the permission. For example, a stored 89.999 against a typed 90
  // differs by 0.001 and counts as unchanged.
  if (!samePrice(stored->number("PrecioConDescuento"), line.precioConDescuento) &&
      !perm::allowed(ctx.vPermisos, perm::CambiarPreciosVenta))
    return Outcome::refused(Refusal::Permiso, std::string(perm::kRefusal));
  // Updating by Id alone relies on the select above, which already tied this Id to the document.
  tx.query("UPDATE documentos_detalle SET Cantidad = :Cantidad, PrecioConDescuento = :Precio WHERE Id = :Id")
      .bind("Cantidad", line.cantidad)
      .bind("Precio", line.precioConDescuento)
      .bind("Id", line.id)
      .execute();
  return {};
}

Outcome storeIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                const std::vector<LineDetail>& lines) {
  // The type check comes before the header lock, so other types are refused without reading
  // anything.
  if (!hasLineDetail(key.documento))
    return Outcome::refused(Refusal::Datos, "El detalle solo se edita en cotizaciones y órdenes de pedido.");
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  if (head->text("Estado") == "Anulada") return voided(key);
  for (const LineDetail& line : lines)
    if (Outcome r = storeLine(tx, ctx, key, line); !r) return r;
  totalize(tx, key);
  return {};
}

}  // namespace

bool hasLineDetail(std::string_view codigo) { return codigo == "CT" || codigo == "PD"; }

Outcome storeLineDetail(const common::SessionContext& ctx, const DocumentKey& key,
                        const std::vector<LineDetail>& lines) {
  return inTransaction(ctx, [&](db::Transaction& tx) { return storeIn(tx, ctx, key, lines); });
}

}  // namespace documents

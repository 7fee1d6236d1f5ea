#include "documents/numbering.h"

#include <vector>

#include "db/error.h"
#include "documents/document_transaction.h"

namespace documents {

namespace {

// What a reused number keeps of its old header: its key, and the third party, which the
// editor offers again.
constexpr const char* kReset =
    "Cotizacion = DEFAULT(Cotizacion), Pedido = DEFAULT(Pedido), Remision = DEFAULT(Remision), "
    "Factura = DEFAULT(Factura), FacturaProveedor = DEFAULT(FacturaProveedor), "
    "OrdenCompra = DEFAULT(OrdenCompra), Compra = DEFAULT(Compra), Vencimiento = DEFAULT(Vencimiento), "
    "Vendedor = DEFAULT(Vendedor), Observaciones = DEFAULT(Observaciones), SubTotal = DEFAULT(SubTotal), "
    "Descuento = DEFAULT(Descuento), Iva = DEFAULT(Iva), Excento = DEFAULT(Excento), "
    "Excluido = DEFAULT(Excluido), IpoConsumo = DEFAULT(IpoConsumo), ReteFuente = DEFAULT(ReteFuente), "
    "ReteIca = DEFAULT(ReteIca), ReteIva = DEFAULT(ReteIva), ReteCree = DEFAULT(ReteCree), "
    "Total = DEFAULT(Total), Letras = DEFAULT(Letras), CostoGravado = DEFAULT(CostoGravado), "
    "CostoExcento = DEFAULT(CostoExcento), CostoExcluido = DEFAULT(CostoExcluido), "
    "CostoIva = DEFAULT(CostoIva), CostoTotal = DEFAULT(CostoTotal), "
    "PorcentajeUtilidad = DEFAULT(PorcentajeUtilidad), ValorUtilidad = DEFAULT(ValorUtilidad), "
    "Efectivo = DEFAULT(Efectivo), Cambio = DEFAULT(Cambio), Credito = DEFAULT(Credito), "
    "Cheque = DEFAULT(Cheque), Tarjeta = DEFAULT(Tarjeta), Consignacion = DEFAULT(Consignacion), "
    "Bono = DEFAULT(Bono), ObservacionesFormaPago = DEFAULT(ObservacionesFormaPago), "
    "CuentaBanco = DEFAULT(CuentaBanco), AprobacionTarjeta = DEFAULT(AprobacionTarjeta), "
    "Contabilizado = DEFAULT(Contabilizado)";

db::Query bindKey(db::Query q, const DocumentKey& key) {
  q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Documento", key.documento);
  return q;
}

// The update reads the row as it is now, not as this transaction first saw it: of two sessions
// after one number, only the first changes it, and the second moves on.
bool claimAbandoned(db::Transaction& tx, const DocumentKey& key, std::string_view usuario) {
  return bindKey(tx.query(std::string("UPDATE documentos_maestro SET ") + kReset +
                          ", Estado = 'Registrada', Usuario = :Usuario, Fecha = CURDATE(), Hora = CURTIME() "
                          "WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND "
                          "Numero = :Numero AND Estado = 'Iniciada'"),
                 key)
             .bind("Numero", key.numero)
             .bind("Usuario", usuario)
             .execute() == 1;
}

std::optional<DocumentKey> reuseAbandoned(db::Transaction& tx, DocumentKey key, std::string_view usuario) {
  auto rows = bindKey(tx.query("SELECT Numero FROM documentos_maestro WHERE Empresa = :Empresa AND "
                               "Sucursal = :Sucursal AND Documento = :Documento AND Estado = 'Iniciada' "
                               "ORDER BY Numero"),
                      key)
                  .all();
  for (const db::Row& row : rows) {
    key.numero = row.integer("Numero");
    if (claimAbandoned(tx, key, usuario)) return key;
  }
  return std::nullopt;
}

long long highest(db::Transaction& tx, const DocumentKey& key) {
  return bindKey(tx.query("SELECT IFNULL(MAX(Numero), 0) FROM documentos_maestro WHERE Empresa = :Empresa AND "
                          "Sucursal = :Sucursal AND Documento = :Documento"),
                 key)
      .one()[0]
      .integer();
}

bool insertHeader(db::Transaction& tx, const DocumentKey& key, std::string_view usuario) {
  try {
    bindKey(tx.query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Usuario, "
                     "Fecha, Hora) VALUES ('Registrada', :Empresa, :Sucursal, :Documento, :Numero, :Usuario, "
                     "CURDATE(), CURTIME())"),
            key)
        .bind("Numero", key.numero)
        .bind("Usuario", usuario)
        .execute();
    return true;
  } catch (const db::Error& e) {
    if (!db::isDuplicateKey(e)) throw;
    return false;
  }
}

}  // namespace

DocumentKey claimNumber(db::Transaction& tx, std::string_view empresa, std::string_view sucursal,
                        std::string_view codigo, std::string_view usuario) {
  DocumentKey key{std::string(empresa), std::string(sucursal), std::string(codigo), 0};
  if (auto reused = reuseAbandoned(tx, key, usuario)) return *reused;
  // This transaction's reads keep their first view, so after a clash the next number is
  // counted here rather than read again.
  key.numero = highest(tx, key) + 1;
  for (int attempt = 1; attempt <= rulesOptions().numberAttempts; ++attempt, ++key.numero)
    if (insertHeader(tx, key, usuario)) return key;
  throw db::Error("no free number for " + std::string(codigo) + " after " +
                  std::to_string(rulesOptions().numberAttempts) + " attempts");
}

}  // namespace documents

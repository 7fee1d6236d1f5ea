/*
 * Claims a document number for a company, branch and type by describing documentos_maestro to
 * common::claimNumber. The description gives the scope that numbers share within, the SET fragment
 * that resets a reused header, and the INSERT for a brand-new one. A bind callback supplies the
 * company, branch, type and user parameters those statements use. The number of attempts comes
 * from rulesOptions.
 */
#include "documents/numbering.h"

#include <string>

#include "common/document_numbering.h"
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

// A reused header becomes Registrada again, stamped with the claiming user and the current date
// and time. Any column of documentos_maestro that kReset does not list keeps its old value on
// reuse.
const std::string kReuse = std::string(kReset) +
                          ", Estado = 'Registrada', Usuario = :Usuario, Fecha = CURDATE(), Hora = CURTIME()";

}  // namespace

DocumentKey claimNumber(db::Transaction& tx, std::string_view empresa, std::string_view sucursal,
                        std::string_view codigo, std::string_view usuario) {
  // scope, reuse and insert name :Empresa, :Sucursal, :Documento, :Usuario and :Numero; the
  // callback binds the first four.
  const common::NumberedHeaders headers{
      .label = codigo,
      .table = "documentos_maestro",
      .scope = "Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento",
      .reuse = kReuse,
      .insert = "INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Usuario, Fecha, "
                "Hora) VALUES ('Registrada', :Empresa, :Sucursal, :Documento, :Numero, :Usuario, CURDATE(), "
                "CURTIME())"};
  // Numero starts at 0 and is overwritten by the claimed number. The key holds its own copies of
  // the strings the callback binds.
  DocumentKey key{std::string(empresa), std::string(sucursal), std::string(codigo), 0};
  key.numero = common::claimNumber(
      tx, headers,
      [&](db::Query& q) {
        // The callback captures key by reference, so it binds the strings set just above.
        q.bind("Empresa", key.empresa).bind("Sucursal", key.sucursal).bind("Documento", key.documento);
        q.bind("Usuario", usuario);
      },
      rulesOptions().numberAttempts);
  return key;
}

}  // namespace documents

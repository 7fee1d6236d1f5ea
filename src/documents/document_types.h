// documents/document_types.h — the seven commercial document types and their fixed
// attributes, and the key that names one document.
//
//   const auto& tipo = documents::documentType("FV");   // "Factura de Venta", 58, 59, out ...
//   documents::DocumentKey key{ctx.empresa(), ctx.sucursal(), "FV", 12};
//   std::string m = documents::mark(key);               // "FV-12"
#pragma once
#include <string>
#include <string_view>

namespace documents {

struct DocumentType {
  std::string_view codigo, nombre, nombres, tercero;  // "FV", "Factura de Venta", "Facturas de Venta", "Cliente"
  int permisoCrear = 0;
  int permisoEditar = 0;
  int efecto = 0;          // stock effect of its lines: +1 in (RC, FC), -1 out (RV, FV), 0 none
  bool restringe = false;  // the stock restriction is checked on its lines (PD, RV, FV)
  bool venta = false;      // CT, PD, RV, FV
  // The link column that holds a number of this type in the other documents of its chain:
  // CT Cotizacion, PD Pedido, RV and RC Remision, FV Factura, OC OrdenCompra, FC Compra.
  std::string_view enlace;
};

bool isDocumentType(std::string_view codigo);
// Throws std::out_of_range for a code that is not one of the seven.
const DocumentType& documentType(std::string_view codigo);

// Sales invoices and delivery notes need the session's default warehouse.
bool needsDefaultWarehouse(std::string_view codigo);
// What is said, after "ERROR: ", when one is opened or made without it.
inline constexpr std::string_view kSinBodega =
    "Para transacciones de venta, debe configurar una bodega por defecto. Solicite ayuda para saber como hacerlo";

struct DocumentKey {
  std::string empresa;   // RazonSocial
  std::string sucursal;  // the branch's Nombre
  std::string documento;
  long long numero = 0;
  bool operator==(const DocumentKey&) const = default;
};

// "FV-12": what serial units and messages name a document by.
std::string mark(const DocumentKey& key);
// "Empresa-Sucursal-FV-12": the RegistroAfectado of its audit rows.
std::string auditKey(const DocumentKey& key);

}  // namespace documents

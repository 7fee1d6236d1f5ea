/*
 * Holds the fixed table of the seven document types, found by code through a linear search, and
 * builds the two text forms of a document key that messages and audit rows use.
 */
#include "documents/document_types.h"

#include <array>
#include <stdexcept>

#include "common/permissions.h"

namespace documents {

namespace {

// Each code appears once, so the first match find returns is the only one; each entry's values
// must follow DocumentType's field order.
constexpr std::array<DocumentType, 7> kTypes{{
    // code, names, role, create and edit permissions, stock effect, restriction, sales side, link column
    {"CT", "Cotizacion", "Cotizaciones", "Cliente", perm::VerCrearCotizaciones, perm::EditarCotizaciones, 0, false, true, "Cotizacion"},
    {"PD", "Orden de Pedido", "Ordenes de Pedido", "Cliente", perm::VerCrearPedidos, perm::EditarPedidos, 0, true, true, "Pedido"},
    {"RV", "Remision de Venta", "Remisiones de Venta", "Cliente", perm::VerCrearRemisionesVenta, perm::EditarRemisionesVenta, -1, true, true, "Remision"},
    {"FV", "Factura de Venta", "Facturas de Venta", "Cliente", perm::VerCrearFacturasVenta, perm::EditarFacturasVenta, -1, true, true, "Factura"},
    {"OC", "Orden de Compra", "Ordenes de Compra", "Proveedor", perm::VerCrearOrdenesCompra, perm::EditarOrdenesCompra, 0, false, false, "OrdenCompra"},
    {"RC", "Remision de Compra", "Remisiones de Compra", "Proveedor", perm::VerCrearRemisionesCompra, perm::EditarRemisionesCompra, 1, false, false, "Remision"},
    {"FC", "Factura de Compra", "Facturas de Compra", "Proveedor", perm::VerCrearFacturasCompra, perm::EditarFacturasCompra, 1, false, false, "Compra"},
}};

const DocumentType* find(std::string_view codigo) {
  for (const DocumentType& t : kTypes)
    if (t.codigo == codigo) return &t;
  return nullptr;
}

}  // namespace

bool isDocumentType(std::string_view codigo) { return find(codigo) != nullptr; }

const DocumentType& documentType(std::string_view codigo) {
  if (const DocumentType* t = find(codigo)) return *t;
  // An unknown code such as "XX" throws instead of yielding a default type; isDocumentType asks
  // the same question without throwing.
  throw std::out_of_range("no document type " + std::string(codigo));
}

// Decided by code alone, not by the table's venta flag: CT and PD are sales types yet need no
// default warehouse.
bool needsDefaultWarehouse(std::string_view codigo) { return codigo == "RV" || codigo == "FV"; }

std::string mark(const DocumentKey& key) { return key.documento + "-" + std::to_string(key.numero); }

std::string auditKey(const DocumentKey& key) {
  // Number 12 of FV in company A, branch B gives "A-B-FV-12".
  return key.empresa + "-" + key.sucursal + "-" + mark(key);
}

}  // namespace documents

// The document editor's entry strip: code, price, discount and quantity, the line it adds,
// and line deletion.
#include <cctype>

#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/text_case.h"
#include "documents/TDetalleDocumentoForm.h"
#include "documents/TFormularioDocumentosForm.h"
#include "documents/line_detail.h"
#include "documents/TObservacionesDetalleForm.h"
#include "documents/lines.h"
#include "inventory/stock.h"
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/TFormularioProductosForm.h"
#include "masterdata/TFotoShowForm.h"
#include "masterdata/product_lookup.h"

namespace {
std::string precioTexto(double value) { return "$" + documents::boxNumber(value); }
// When boxNumber gives an empty text the box shows 0% rather than a lone %; precioTexto only puts
// $ in front of the same formatting.
std::string descuentoTexto(double value) {
  std::string numero = documents::boxNumber(value);
  return (numero.empty() ? "0" : numero) + "%";
}
}  // namespace

// Leaving the code box fills the entry strip from the product found for the typed code. An unknown
// code goes to productoDesconocido. A unit already processed in this direction is refused and the
// strip is cleared. Otherwise entrada_ takes the product's prices and discount, the unit price and
// net price are computed, and focus moves to the first enabled editable box.
void TFormularioDocumentosForm::editCodigoExit() {
  std::string codigo = common::trimmed(editCodigo.text());
  // Nothing happens for an empty code, before a header is loaded (encabezado_ null), or in an
  // editor opened read-only.
  if (codigo.empty() || !encabezado_ || apertura_.soloLectura) return;
  auto& ctx = common::context(session());
  auto found = masterdata::lookupProduct(*ctx.company(), codigo);
  if (!found) return productoDesconocido(codigo);
  const db::Row& p = found->row;
  const auto& tipo = documents::documentType(key_.documento);
  // A sales type reads the Salida column and any other type the Entrada column. A product flagged
  // Unico = 1 that already has a mark in that column is refused, and the error names the mark.
  std::string marca = p.text(tipo.venta ? "Salida" : "Entrada");
  if (!p.isNull("Unico") && p.integer("Unico") == 1 && !marca.empty()) {
    ui::error(*this, "Este producto ya fué procesado con " + marca);
    limpiarEntrada();
    return;
  }
  // encontrado gates the price, discount, quantity and photo handlers; it stays false until a
  // lookup succeeds, and limpiarEntrada resets it.
  entrada_.encontrado = true;
  entrada_.plu = p.text("Plu");
  entrada_.precios = {p.number("PrecioPublico"), p.number("PrecioCredito"), p.number("PrecioMayorista"),
                      p.number("Costo"), p.text("Iva")};
  // Sales take the product's own discount; purchases take descuentoTercero_, which
  // terceroEncontrado stores from the third party.
  entrada_.descuentoProducto = tipo.venta ? p.number("Descuento") : descuentoTercero_;
  // The unit price depends on the document type, the tariff box, the session's VAT setting and the
  // product's price set. discounted then returns the discount actually applied and the net price,
  // and those returned values, not the raw inputs, are what entrada_ keeps.
  entrada_.precio = documents::unitPrice(key_.documento, comboTarifa.text(), ctx.vIva, entrada_.precios);
  auto d = documents::discounted(entrada_.precio, entrada_.descuentoProducto);
  entrada_.descuento = d.descuento;
  entrada_.precioConDescuento = d.precioConDescuento;
  editNombre.setText(p.text("Nombre"));
  editPrecio.setText(precioTexto(entrada_.precio));
  editIva.setText(documents::vatBox(p.text("Iva"), ctx.vRegimenTributario));
  editDescuento.setText(descuentoTexto(entrada_.descuento));
  editPrecioConDescuento.setText(precioTexto(entrada_.precioConDescuento));
  // On to the first box the user may change: price, discount, then quantity.
  (editPrecio.enabled() ? editPrecio : editDescuento.enabled() ? editDescuento : editCantidad).focus();
}

// Clears encontrado so the price, discount and quantity handlers ignore the boxes, then asks
// whether to create the product. Declining empties the code box and puts focus back on it.
void TFormularioDocumentosForm::productoDesconocido(const std::string& codigo) {
  entrada_.encontrado = false;
  ui::question(
      *this, "ERROR: No se encontró productos con este código. Desea crearlo?",
      [this, codigo] {
        // Without the permission the answer ends here, and the code box keeps the unknown code.
        if (!common::permitted(*this, perm::VerCrearProductos)) return;
        session().form<TFormularioProductosForm>().abrir(
            TFormularioProductosForm::Modo::Creando, {}, TFormularioProductosForm::Opener::FormularioDocumentos,
            codigo, [this](const std::string& plu) {
              editCodigo.setText(plu);
              editCodigo.focus();
              editCodigoExit();
            });
      },
      [this] {
        editCodigo.clear();
        editCodigo.focus();
      });
}

// The price must contain a significant digit and parse to a non-negative amount. On either
// refusal, focus stays on the price box and entrada_ keeps its earlier price.
void TFormularioDocumentosForm::editPrecioExit() {
  if (apertura_.soloLectura || !entrada_.encontrado) return;
  if (!documents::hasSignificantDigit(editPrecio.text())) {
    ui::error(*this, "No se puede agregar productos sin precio de venta");
    return editPrecio.focus();
  }
  auto precio = documents::boxAmount(editPrecio.text());
  if (!precio || *precio < 0) {
    ui::error(*this, "Digite un precio válido.");
    return editPrecio.focus();
  }
  entrada_.precio = *precio;
  // The discount already in entrada_ is reapplied to the new price, so only the net price changes.
  // Then focus skips to the quantity box if the discount box is disabled.
  auto d = documents::discounted(entrada_.precio, entrada_.descuento);
  entrada_.precioConDescuento = d.precioConDescuento;
  editPrecio.setText(precioTexto(entrada_.precio));
  editPrecioConDescuento.setText(precioTexto(entrada_.precioConDescuento));
  (editDescuento.enabled() ? editDescuento : editCantidad).focus();
}

// A discount box without a significant digit counts as 0. A value that does not parse or lies
// outside 0..100 is refused, and focus stays on the box.
void TFormularioDocumentosForm::editDescuentoExit() {
  if (apertura_.soloLectura || !entrada_.encontrado) return;
  double descuento = 0;
  if (documents::hasSignificantDigit(editDescuento.text())) {
    auto leido = documents::boxAmount(editDescuento.text());
    if (!leido || *leido < 0 || *leido > 100) {
      ui::error(*this, "Digite un descuento entre 0 y 100%.");
      return editDescuento.focus();
    }
    descuento = *leido;
  }
  auto d = documents::discounted(entrada_.precio, descuento);
  // entrada_ keeps the discount as discounted returns it, and the box is rewritten from that
  // value, not from the typed text.
  entrada_.descuento = d.descuento;
  entrada_.precioConDescuento = d.precioConDescuento;
  editDescuento.setText(descuentoTexto(entrada_.descuento));
  editPrecioConDescuento.setText(precioTexto(entrada_.precioConDescuento));
  editCantidad.focus();
}

// Leaving the quantity box adds the line once a warehouse, a found product and a positive quantity
// are all in place.
void TFormularioDocumentosForm::editCantidadExit() {
  if (rechazado()) return;
  // While the warehouse box is enabled, an item index of 0 or below counts as no warehouse chosen,
  // and focus is sent back to that box.
  if (comboBodega.enabled() && comboBodega.itemIndex() <= 0) {
    ui::error(*this, inventory::kSeleccioneBodega);
    return comboBodega.focus();
  }
  // Leaving with no found product or an empty quantity does nothing. This lets focus pass through
  // the box without an error.
  if (!entrada_.encontrado || !documents::hasSignificantDigit(editCantidad.text())) return;
  auto cantidad = documents::boxQuantity(editCantidad.text());
  if (!cantidad || *cantidad <= 0) {
    // A text that does not parse gets the invalid message; a parsed zero or negative quantity gets
    // the greater-than-zero message.
    ui::error(*this, cantidad ? "Digite una cantidad mayor que cero." : "Digite una cantidad válida.");
    return editCantidad.focus();
  }
  agregarLinea(*cantidad);
}

// Builds a line draft from the boxes, entrada_ and the pending note, and lets documents::addLine
// accept or refuse it.
void TFormularioDocumentosForm::agregarLinea(double cantidad) {
  auto& ctx = common::context(session());
  // Code, name and VAT come from the boxes, so a name edited after editNombreDoubleClick is what
  // the line keeps. Prices come from entrada_, not from the formatted boxes.
  documents::LineDraft draft{.codigo = common::trimmed(editCodigo.text()),
                             .nombre = editNombre.text(),
                             .precio = entrada_.precio,
                             .descuento = entrada_.descuento,
                             .precioConDescuento = entrada_.precioConDescuento,
                             .iva = editIva.text(),
                             .cantidad = cantidad,
                             .bodega = bodegaDeLinea(),
                             .observaciones = notaPendiente_};
  documents::Outcome r = documents::addLine(ctx, key_, draft);
  if (!r) {
    ui::error(*this, r.message);
    // A refusal of the unit or the product clears the whole strip. A warehouse refusal focuses the
    // warehouse box. Any other refusal keeps the strip and returns to the quantity box.
    if (r.refusal == documents::Refusal::UnidadProcesada || r.refusal == documents::Refusal::Producto)
      return limpiarEntrada();
    if (r.refusal == documents::Refusal::Bodega) return comboBodega.focus();
    return editCantidad.focus();
  }
  // Lines and header (with its totals) are reloaded before the strip is cleared. limpiarEntrada
  // also drops notaPendiente_, so a note applies only to this line.
  mostrarLineas();
  abrirEncabezado();
  limpiarEntrada();
}

// The warehouse box when the user may choose, else the session's default warehouse.
std::string TFormularioDocumentosForm::bodegaDeLinea() const {
  return comboBodega.enabled() ? comboBodega.text() : common::context(session()).vBodega;
}

// Returns the strip to its state before a lookup: every box empty, entrada_ defaulted (encontrado
// false), no pending note, the name box locked and uncoloured again, and focus on the code.
void TFormularioDocumentosForm::limpiarEntrada() {
  for (ui::Edit* box : {&editCodigo, &editNombre, &editPrecio, &editDescuento, &editIva, &editPrecioConDescuento,
                        &editCantidad})
    box->clear();
  entrada_ = {};
  notaPendiente_.clear();
  editNombre.setReadOnly(true);
  editNombre.setColor({});
  editCodigo.focus();
}

void TFormularioDocumentosForm::botonProductosClick() {
  if (rechazado()) return;
  // The query lists sale prices for sales types and costs for every other type.
  auto precio = documents::documentType(key_.documento).venta ? TConsultaProductosForm::Precio::Venta
                                                               : TConsultaProductosForm::Precio::Costo;
  auto& consulta = session().form<TConsultaProductosForm>();
  // A picked plu replays the code lookup through editCodigoExit; the query's second value is not
  // used.
  consulta.abrir("Documentos", precio, [this](const std::string& plu, const std::string&) {
    editCodigo.setText(plu);
    editCodigo.focus();
    editCodigoExit();
  });
  // Quotations and orders may take many products at once, priced by whoever may set prices.
  if ((key_.documento == "CT" || key_.documento == "PD") &&
      perm::allowed(common::context(session()).vPermisos, perm::CambiarPreciosVenta))
    consulta.setSeleccionMasiva(opciones.maxSeleccionMasiva,
                                [this](const TConsultaProductosForm::SeleccionMasiva& s) { seleccionMasiva(s); });
}

// Each product becomes a line of its whole general stock at the chosen price; a product
// without stock, or one a line refuses, is left out and the first refusal is told.
void TFormularioDocumentosForm::seleccionMasiva(const TConsultaProductosForm::SeleccionMasiva& seleccion) {
  if (rechazado()) return;
  auto& ctx = common::context(session());
  std::size_t sinStock = 0, agregados = 0;
  std::string rechazo;
  for (const std::string& plu : seleccion.plus) {
    // A plu that no longer resolves to a product is skipped without being counted as added or as
    // without stock.
    auto found = masterdata::lookupProduct(*ctx.company(), plu);
    if (!found) continue;
    const db::Row& p = found->row;
    double cantidad = p.number("Stock");
    // The negated comparison also treats a NaN stock as no stock.
    if (!(cantidad > 0)) {
      ++sinStock;
      continue;
    }
    documents::ProductPrices precios{p.number("PrecioPublico"), p.number("PrecioCredito"), p.number("PrecioMayorista"),
                                     p.number("Costo"), p.text("Iva")};
    // The price comes from the tariff and percentage chosen in the query, not from comboTarifa.
    // The draft sets no discount and gives the same value as price and net price.
    double precio = documents::bulkPrice(seleccion.tarifa, seleccion.porcentaje, precios);
    documents::Outcome r = documents::addLine(ctx, key_,
                                              {.codigo = plu,
                                               .nombre = p.text("Nombre"),
                                               .precio = precio,
                                               .precioConDescuento = precio,
                                               .iva = p.text("Iva"),
                                               .cantidad = cantidad,
                                               .bodega = bodegaDeLinea()});
    // Only the first refusal's message is kept, prefixed with its plu; later refusals are not
    // told.
    if (r) ++agregados;
    else if (rechazo.empty()) rechazo = plu + ": " + r.message;
  }
  // Lines and header reload once after the loop. The detail editor opens only if at least one line
  // was added.
  mostrarLineas();
  abrirEncabezado();
  if (!rechazo.empty()) ui::error(*this, rechazo);
  if (sinStock > 0)
    ui::info(*this, std::to_string(sinStock) + " productos sin existencias no se agregaron al documento.");
  if (agregados > 0) abrirDetalle();
}

// Quotations and orders only: their lines move no stock, so they may be changed in place.
void TFormularioDocumentosForm::abrirDetalle() {
  // Nothing opens without a loaded header or for a type hasLineDetail rejects. When the detail
  // form reports back, the document is reread.
  if (!encabezado_ || !documents::hasLineDetail(key_.documento)) return;
  std::string nombre(documents::documentType(key_.documento).nombre);
  // The unsigned char cast keeps tolower defined for bytes above 127.
  for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  session().form<TDetalleDocumentoForm>().abrir(key_, "Editar detalle de " + nombre, [this] { releer(); });
}

void TFormularioDocumentosForm::botonObservacionesClick() {
  if (rechazado()) return;
  // The note waits in notaPendiente_ until agregarLinea puts it on the next line; limpiarEntrada
  // discards it.
  session().form<TObservacionesDetalleForm>().abrir([this](const std::string& nota) { notaPendiente_ = nota; });
}

void TFormularioDocumentosForm::botonFotoClick() {
  // Works only after a product was found, using the plu stored by the lookup.
  if (entrada_.encontrado) session().form<TFotoShowForm>().abrir(entrada_.plu);
}

void TFormularioDocumentosForm::editNombreDoubleClick() {
  if (rechazado()) return;
  // Unlocks the name for the current line only, tinted so it stands out; limpiarEntrada locks it
  // and resets the colour.
  editNombre.setReadOnly(false);
  editNombre.setColor("#fff8dc");
}

void TFormularioDocumentosForm::pedirEliminar() {
  // Does nothing when no grid row is selected (row() below 0).
  if (rechazado() || gDetalle.row() < 0) return;
  // The id is read before the question, so the confirmation deletes this row even if the selection
  // moves meanwhile.
  std::int64_t id = std::stoll(gDetalle.text("Id"));
  ui::confirm(*this, "Desea eliminar el producto " + gDetalle.text("Nombre") + "?", [this, id] { eliminarLinea(id); });
}

// The button, the Delete key and the grid's "." key all end here.
void TFormularioDocumentosForm::eliminarLinea(std::int64_t id) {
  // rechazado() is checked again because the confirmation runs later than the request.
  if (rechazado()) return;
  documents::Outcome r = documents::deleteLine(common::context(session()), key_, id);
  if (!r) ui::error(*this, r.message);
  // Lines and header reload whether or not the delete was refused, so the grid shows what is
  // stored.
  mostrarLineas();
  abrirEncabezado();
}

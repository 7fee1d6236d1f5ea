// The movement editor's line strip: the code box, the quantity (or counted) box, the line it
// adds, the product consult and line deletion.
#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/text_case.h"
#include "inventory/movement_lines.h"
#include "inventory/movement_screen_editor.h"
#include "inventory/movement_screen_text.h"
#include "inventory/stock.h"
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/TFormularioProductosForm.h"

namespace inventory {

// Runs when the code box is left. It looks the trimmed code up for this kind, fills name, cost and
// IVA from the product row, and sets encontrado_ so that editCantidadExit may add the line. An
// empty code, or a document whose header is not open, leaves everything as it was.
void MovementEditorScreen::editCodigoExit() {
  std::string codigo = common::trimmed(editCodigo.text());
  if (codigo.empty() || !encabezado_) return;
  // Cleared before any check, so a failed lookup leaves no earlier product that a new quantity
  // could still add.
  encontrado_ = false;
  // The read-only warehouse boxes are copied from the combos first, so they show the warehouses
  // the line will use even when the lookup is refused.
  mostrarBodegas();
  // An adjustment reads the quantity of the chosen warehouse: it must be chosen first.
  if (clase_.forma == LineShape::Conteo && faltanDatos()) return;
  CodeCheck found = lookupMovementCode(common::context(session()), codigo, clase_.codigo);
  if (!found.outcome) {
    // Only entries ("EP") offer to create a product that is not found; every other kind just shows
    // the refusal.
    if (found.outcome.refusal == MovementRefusal::Producto && clase_.codigo == "EP")
      return productoDesconocido(codigo);
    ui::error(*this, found.outcome.message);
    // An unknown product keeps the typed code in focus to correct it; any other refusal clears the
    // whole strip.
    if (found.outcome.refusal == MovementRefusal::Producto) return editCodigo.focus();
    return limpiarEntrada();
  }
  const db::Row& p = found.producto->row;
  editNombre.setText(p.text("Nombre"));
  editCosto.setText(money(p.number("Costo")));
  editIva.setText(p.text("Iva"));
  // When the lookup reports `serial`, the quantity is preset to 1.
  if (found.serial) editCantidad.setText("1");
  // A warehouse dropped since the box was filled has no column: the line will say so.
  if (clase_.forma == LineShape::Conteo && p.columns().contains(comboBodega.text()))
    editSistema.setText(quantity(p.number(comboBodega.text())));
  encontrado_ = true;
  editCantidad.focus();
}

// Shows a message, and focuses its box, for each choice the line still needs.
bool MovementEditorScreen::faltanDatos() {
  // Every missing choice is reported, not only the first, so several messages may appear and focus
  // ends on the last box asked for. An item index of 0 counts as nothing chosen.
  bool falta = false;
  auto pedir = [&](ui::Combo& box, const char* mensaje) {
    if (box.itemIndex() > 0) return;
    ui::error(*this, mensaje);
    box.focus();
    falta = true;
  };
  pedir(comboConcepto, "Seleccione el concepto");
  // Transfers need both ends; other kinds need only the one warehouse in comboBodega.
  if (clase_.forma == LineShape::Traslado) {
    pedir(comboBodega, "Seleccione el origen del traslado");
    pedir(comboDestino, "Seleccione el destino del traslado");
  } else {
    pedir(comboBodega, kSeleccioneBodega);
  }
  return falta;
}

// On yes, the create-products permission is checked and the product form opens in create mode with
// the typed code. Its callback writes the new PLU into the code box and reruns editCodigoExit, as
// if it had been typed. On no, the code box is emptied.
void MovementEditorScreen::productoDesconocido(const std::string& codigo) {
  ui::question(
      *this, "ERROR: No se encontró productos con este código. Desea crearlo?",
      [this, codigo] {
        if (!common::permitted(*this, perm::VerCrearProductos)) return;
        session().form<TFormularioProductosForm>().abrir(
            TFormularioProductosForm::Modo::Creando, {}, TFormularioProductosForm::Opener::FormularioEntradas, codigo,
            [this](const std::string& plu) {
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

// A line is added only with an open header, all choices made, a product found and a non-blank
// quantity. The quantity text is passed on as typed, and addMovementLine judges it.
void MovementEditorScreen::editCantidadExit() {
  if (!encabezado_) return;
  if (faltanDatos()) return;
  if (!encontrado_ || common::trimmed(editCantidad.text()).empty()) return;
  agregarLinea();
}

// The destination is sent only for transfers and is empty otherwise.
void MovementEditorScreen::agregarLinea() {
  bool traslado = clase_.forma == LineShape::Traslado;
  MovementOutcome r = addMovementLine(common::context(session()), key_,
                                      {.codigo = common::trimmed(editCodigo.text()),
                                       .cantidad = editCantidad.text(),
                                       .bodega = comboBodega.text(),
                                       .bodegaDestino = traslado ? comboDestino.text() : std::string()});
  if (!r) {
    ui::error(*this, r.message);
    // Each refusal focuses the box that caused it. Bodega and Origen both lead to comboBodega,
    // which is the origin box for transfers.
    switch (r.refusal) {
      case MovementRefusal::Bodega:
      case MovementRefusal::Origen: return comboBodega.focus();
      case MovementRefusal::Destino: return comboDestino.focus();
      case MovementRefusal::Cantidad: return editCantidad.focus();
      // The restriction leaves the line as typed, to change its quantity.
      case MovementRefusal::Stock: return;
      default: return limpiarEntrada();
    }
  }
  // On success the grid and the stored header are read again, in that order, before the strip is
  // emptied for the next code.
  mostrarLineas();
  abrirEncabezado();
  limpiarEntrada();
}

void MovementEditorScreen::limpiarEntrada() {
  // The warehouse boxes are not cleared, because they mirror the combos.
  for (ui::Edit* box : {&editCodigo, &editSistema, &editCantidad, &editNombre, &editCosto, &editIva}) box->clear();
  encontrado_ = false;
  editCodigo.focus();
}

void MovementEditorScreen::mostrarBodegas() {
  editBodegaActual.setText(comboBodega.text());
  editDestinoActual.setText(comboDestino.text());
}

// The consult opens in this kind's search mode, priced at cost. A chosen PLU goes through
// editCodigoExit exactly as a typed code would.
void MovementEditorScreen::botonProductosClick() {
  session().form<TConsultaProductosForm>().abrir(std::string(pantalla_.modoBusqueda),
                                                 TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                   editCodigoExit();
                                                 });
}

// The button, the Delete key and the grid's "." key all ask first.
void MovementEditorScreen::pedirEliminar() {
  // Without an open header or a selected row nothing is asked. The Id is read as std::int64_t,
  // which matches the integer lineTable puts in that column.
  if (!encabezado_ || gDetalle.row() < 0) return;
  auto id = std::get<std::int64_t>(gDetalle.value("Id"));
  ui::confirm(*this, "Desea eliminar el producto " + gDetalle.text("Nombre") + "?", [this, id] { eliminarLinea(id); });
}

// The grid and header are read again even after a refusal, so the screen shows what is stored
// either way.
void MovementEditorScreen::eliminarLinea(std::int64_t id) {
  MovementOutcome r = deleteMovementLine(common::context(session()), key_, id);
  if (!r) ui::error(*this, r.message);
  mostrarLineas();
  abrirEncabezado();
}

}  // namespace inventory

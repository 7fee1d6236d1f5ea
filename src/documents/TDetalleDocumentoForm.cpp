/*
 * Edits the stored lines of one document in a grid. abrir sets the key, callback and columns and
 * loads the lines. Each accepted cell edit changes the grid's table and records that line by Id in
 * cambios_. guardar sends every recorded line to storeLineDetail and reloads, and leaving while
 * records are pending asks whether to store first.
 */
#include "documents/TDetalleDocumentoForm.h"

#include <vector>

#include "common/grid_table.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "documents/pricing.h"

namespace {
constexpr const char* kPrecio = "PrecioConDescuento";

// Reads a cell as a number whether it holds a double or an int64; any other content reads as 0.
double numero(const ui::Cell& cell) {
  if (const double* d = std::get_if<double>(&cell)) return *d;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*i);
  return 0;
}
}  // namespace

TDetalleDocumentoForm::TDetalleDocumentoForm(ui::Session& session) : ui::Form(session) {
  setCaption("Detalle de documento");
  setModal(true);
  setBounds(-1, -1, 760, 460);
  gDetalle.setBounds(12, 12, 736, 360);
  botonGuardar.setBounds(12, 384, 200, 40);
  botonSalir.setBounds(548, 384, 200, 40);
  botonGuardar.setBusyText("Guardando...");
  gDetalle.onCellEdit([this](const ui::CellEdit& edit) { return gDetalleCellEdit(edit); });
  botonGuardar.onClick([this] { botonGuardarClick(); });
  botonSalir.onClick([this] { botonSalirClick(); });
  onKey(ui::Key::Esc, [this] { botonSalirClick(); });
}

void TDetalleDocumentoForm::abrir(const documents::DocumentKey& key, std::string titulo, AlGuardar alGuardar) {
  key_ = key;
  alGuardar_ = std::move(alGuardar);
  setCaption(std::move(titulo));
  // The permission is read at each opening to decide whether the price column gets an editor.
  bool precios = perm::allowed(common::context(session()).vPermisos, perm::CambiarPreciosVenta);
  gDetalle.setColumns({{.field = "Id", .visible = false},
                       {.field = "Codigo", .title = "Código", .width = 130},
                       {.field = "Nombre", .title = "Nombre", .width = 300},
                       {.field = kPrecio, .title = "Precio Con Descuento", .width = 150, .align = ui::Align::Right,
                        .format = "$#,##0.00", .editor = precios ? ui::Editor::Number : ui::Editor::None},
                       {.field = "Cantidad", .title = "Cantidad", .width = 110, .align = ui::Align::Right,
                        .format = "#,##0.00", .editor = ui::Editor::Number}});
  cargar();
  show();
}

void TDetalleDocumentoForm::cargar() {
  // Pending changes are dropped on every load because the grid then shows stored values; if they
  // were kept, they would be stored again over newer data.
  cambios_.clear();
  lineas_ = common::gridTable(common::context(session())
                                  .company()
                                  ->query("SELECT Id, Codigo, Nombre, PrecioConDescuento, Cantidad FROM "
                                          "documentos_detalle WHERE Empresa = :Variable1 AND Sucursal = :Variable2 "
                                          "AND Documento = :Variable3 AND Numero = :Variable4 ORDER BY Id")
                                  .bind("Variable1", key_.empresa)
                                  .bind("Variable2", key_.sucursal)
                                  .bind("Variable3", key_.documento)
                                  .bind("Variable4", key_.numero)
                                  .table());
  gDetalle.setSource(lineas_, ui::Keep::Position);
}

// Every value is checked here, whatever the browser let the user type: a price only with
// the permission to change sale prices.
bool TDetalleDocumentoForm::gDetalleCellEdit(const ui::CellEdit& edit) {
  bool precio = edit.field == kPrecio;
  if (precio && !perm::allowed(common::context(session()).vPermisos, perm::CambiarPreciosVenta)) {
    ui::message(*this, std::string(perm::kRefusal));
    return false;
  }
  auto valor = precio ? documents::boxAmount(edit.text) : documents::boxQuantity(edit.text);
  // A price may be 0 but not negative, and a quantity must be above 0, so "0" passes in the price
  // column and fails in Cantidad. An empty result means the text did not parse.
  if (!valor || (precio ? *valor < 0 : *valor <= 0)) {
    ui::error(*this, precio ? "Digite un precio válido." : "Digite una cantidad mayor que cero.");
    return false;
  }
  const ui::Row& fila = lineas_->row(edit.row);
  auto id = static_cast<std::int64_t>(numero(fila[lineas_->column("Id")]));
  // The first edit of a line seeds both values from the row, so each stored LineDetail carries
  // quantity and price even when only one changed. For example, with Cantidad 2 and price 1000,
  // typing 5 as the quantity records {id, 5, 1000}.
  auto [cambio, nuevo] = cambios_.try_emplace(id);
  if (nuevo)
    cambio->second = {id, numero(fila[lineas_->column("Cantidad")]), numero(fila[lineas_->column(kPrecio)])};
  (precio ? cambio->second.precioConDescuento : cambio->second.cantidad) = *valor;
  lineas_->set(edit.row, edit.field, *valor);
  return true;
}

void TDetalleDocumentoForm::botonGuardarClick() { guardar(); }

// Every line edited since the last store goes, not only the current one, so that no typed
// change is lost by moving to another row.
bool TDetalleDocumentoForm::guardar() {
  std::vector<documents::LineDetail> lineas;
  for (const auto& [id, linea] : cambios_) lineas.push_back(linea);
  documents::Outcome r = documents::storeLineDetail(common::context(session()), key_, lineas);
  // On failure cambios_ is kept, so the user can correct the input and store again. A permission
  // refusal is shown as a message, and other failures as errors.
  if (!r) {
    if (r.refusal == documents::Refusal::Permiso) ui::message(*this, r.message);
    else ui::error(*this, r.message);
    return false;
  }
  // The reload clears cambios_ before alGuardar_ runs.
  cargar();
  if (alGuardar_) alGuardar_();
  return true;
}

void TDetalleDocumentoForm::botonSalirClick() {
  // Leaves at once when nothing is pending. Otherwise, Yes closes only if the store succeeds, and
  // No closes without storing.
  if (cambios_.empty()) return close();
  ui::confirm(
      *this, "Desea guardar los cambios del detalle antes de salir?", [this] { if (guardar()) close(); },
      [this] { close(); });
}

/*
 * Opens and displays the shared sales and purchase document editor. The constructor takes the
 * site's mass-selection limit and wires every control, key and the close request. abrir stores the
 * opening, builds the key and title, and shows the window. The timer's first tick creates or
 * reopens the document, reads its header and lines, applies permissions and the read-only state,
 * and checks the third party. abrirEncabezado and mostrarEncabezado copy the stored header into
 * the boxes and labels. mostrarLineas reuses one query source per document key. rechazado guards
 * changing events when the editor was opened read-only.
 */
#include "documents/TFormularioDocumentosForm.h"

#include "common/query_source.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "documents/TFormaPagoDocumentosForm.h"
#include "common/date_box_text.h"
#include "masterdata/TFormularioTercerosForm.h"
#include "ui/cell.h"

namespace {
constexpr const char* kMoneda = "$#,##0.00";
std::string moneda(double value) { return ui::formatCell(value, kMoneda); }
}  // namespace

TFormularioDocumentosForm::TFormularioDocumentosForm(ui::Session& session) : ui::Form(session) {
  // The limit is read once, when the form is made, from the session's site.
  opciones.maxSeleccionMasiva = common::context(session).site->maxSeleccionMasiva;
  setModal(true);
  layout();
  timerActiva.onTimer([this] { timerActivaTimer(); });
  editTercero.onExit([this] { editTerceroExit(); });
  botonTerceros.onClick([this] { botonTercerosClick(); });
  botonVendedores.onClick([this] { botonVendedoresClick(); });
  botonProductos.onClick([this] { botonProductosClick(); });
  dateFecha.onExit([this] { fechaExit(dateFecha, false); });
  dateVencimiento.onExit([this] { fechaExit(dateVencimiento, true); });
  for (ui::Edit* box : {&editReteFuente, &editReteIca, &editReteIva, &editReteCree})
    box->onExit([this, box] { retencionExit(*box); });
  memoObservaciones.onExit([this] { memoObservacionesExit(); });
  editFacturaProveedor.onExit([this] { editFacturaProveedorExit(); });
  labelTotal.onClick([this] { labelTotalClick(); });
  editCodigo.onExit([this] { editCodigoExit(); });
  editPrecio.onExit([this] { editPrecioExit(); });
  editDescuento.onExit([this] { editDescuentoExit(); });
  editCantidad.onExit([this] { editCantidadExit(); });
  editNombre.onDoubleClick([this] { editNombreDoubleClick(); });
  botonObservaciones.onClick([this] { botonObservacionesClick(); });
  botonFoto.onClick([this] { botonFotoClick(); });
  botonEliminar.onClick([this] { pedirEliminar(); });
  // The grid's "." key calls eliminarLinea directly with the selected row's Id, not pedirEliminar
  // as the button and Delete do. A row() below 0 means no row is selected.
  gDetalle.onKey(ui::Key::Period, [this] {
    if (rechazado() || gDetalle.row() < 0) return;
    eliminarLinea(std::stoll(gDetalle.text("Id")));
  });
  gDetalle.onDoubleClick([this] {
    if (!rechazado()) abrirDetalle();
  });
  comboEstado.onChange([this] { comboEstadoChange(); });
  botonGuardar.onClick([this] { botonGuardarClick(); });
  botonSalir.onClick([this] { botonSalirClick(); });
  botonHacerPedido.onClick([this] { convertir("PD"); });
  // Remisionar converts to RV when the open type is marked as a sale and to RC otherwise.
  botonRemisionar.onClick([this] { convertir(documents::documentType(key_.documento).venta ? "RV" : "RC"); });
  botonFacturar.onClick([this] { convertir("FV"); });
  botonFacturarCompra.onClick([this] { convertir("FC"); });
  botonFormaPago.onClick([this] {
    if (rechazado() || !encabezado_) return;
    // The payment window's close callback reads the header again, so the totals shown match what
    // it registered.
    this->session().form<TFormaPagoDocumentosForm>().abrir(key_, apertura_.modo, [this] { abrirEncabezado(); });
  });
  // Both buttons show only the pending-option notice, after the read-only refusal.
  for (ui::Button* pendiente : {&botonContabilizar, &botonImportar})
    pendiente->onClick([this] {
      if (rechazado()) return;
      common::pendingOption(*this);
    });
  botonOpciones.onClick([this] { botonOpcionesClick(); });
  botonImprimir.onClick([this] { botonImprimirClick(); });
  onKey(ui::Key::F2, [this] { botonVendedoresClick(); });
  onKey(ui::Key::F3, [this] { botonProductosClick(); });
  onKey(ui::Key::F4, [this] { botonTercerosClick(); });
  onKey(ui::Key::F6, [this] { botonGuardarClick(); });
  onKey(ui::Key::F7, [this] { botonImprimirClick(); });
  onKey(ui::Key::Esc, [this] { botonSalirClick(); });
  onKey(ui::Key::Delete, [this] { pedirEliminar(); });
  onKey(ui::Key::Insert, [this] { editCodigo.focus(); });
  onCloseQuery([this] {
    botonSalirClick();
    return false;
  });
}

void TFormularioDocumentosForm::abrir(documents::Apertura apertura) {
  apertura_ = std::move(apertura);
  // The type's name feeds the default title. For example, with an empty titulo, Creando gives
  // "Crear nueva " + name and Editando gives "Editar " + name.
  const auto& tipo = documents::documentType(apertura_.codigo);
  key_ = {apertura_.empresa, apertura_.sucursal, apertura_.codigo, apertura_.numero};
  encabezado_.reset();
  descuentoTercero_ = 0;
  notaPendiente_.clear();
  std::string nombre(tipo.nombre);
  std::string titulo = !apertura_.titulo.empty()
                           ? apertura_.titulo
                           : (apertura_.modo == documents::Modo::Creando ? "Crear nueva " : "Editar ") + nombre;
  setCaption(titulo);
  labelTitulo.setCaption(titulo);
  common::context(session()).vEditorDocumentosAbierto = "Si";
  // comprobarTercero is registered with the third-party form so that form can ask this editor to
  // check its third party again.
  session().form<TFormularioTercerosForm>().setComprobacionDocumentos([this] { comprobarTercero(); });
  // Each opening starts on the general tab.
  pcEncabezado.setActive(tsGeneral);
  show();
  timerActiva.setEnabled(true);
}

void TFormularioDocumentosForm::timerActivaTimer() {
  timerActiva.setEnabled(false);
  auto& ctx = common::context(session());
  comboEstado.setText("Registrada");
  // These defaults stand until mostrarEncabezado sets the state from the header.
  comboTarifa.setText("Precio público");
  cargarBodegas();
  layoutPorTipo();
  limpiarEntrada();
  // Creando gets a new key. An editable opening reopens its key. A read-only opening only reads
  // the key and reopens nothing.
  if (apertura_.modo == documents::Modo::Creando) {
    key_ = documents::create(ctx, apertura_.codigo);
  } else if (!apertura_.soloLectura) {
    documents::reopen(ctx, key_);
  }
  abrirEncabezado();
  if (!encabezado_) {
    ui::error(*this, "El documento " + documents::mark(key_) + " ya no existe.");
    return cerrar();
  }
  std::string tercero = encabezado_->text("Tercero");
  // An empty stored third party shows "*" when creating and blank when editing. Because "*" is not
  // empty, a new document always goes through editTerceroExit below.
  editTercero.setText(tercero.empty() ? (apertura_.modo == documents::Modo::Creando ? "*" : "") : tercero);
  mostrarLineas();
  // Permissions are applied before soloLectura, so the read-only state has the last word on which
  // boxes are enabled.
  permisosDeEdicion();
  if (apertura_.soloLectura) soloLectura();
  if (!editTercero.text().empty()) editTerceroExit();
}

void TFormularioDocumentosForm::cargarBodegas() {
  auto& ctx = common::context(session());
  std::vector<std::string> items{"Seleccione"};
  // The company's warehouses are listed by name after the "Seleccione" entry.
  for (const db::Row& row : ctx.company()
                                ->query("SELECT Nombre FROM bodegas WHERE Empresa = :Empresa ORDER BY Nombre")
                                .bind("Empresa", ctx.empresa())
                                .all())
    items.push_back(row.text("Nombre"));
  comboBodega.setItems(std::move(items));
  // The session's warehouse is preselected. If its name is not in the list, itemIndex is below 0
  // and the combo falls back to "Seleccione".
  comboBodega.setText(ctx.vBodega.empty() ? "Seleccione" : ctx.vBodega);
  if (comboBodega.itemIndex() < 0) comboBodega.setItemIndex(0);
  comboBodega.setEnabled(perm::allowed(ctx.vPermisos, perm::VerCrearBodegas));
}

void TFormularioDocumentosForm::abrirEncabezado() {
  // When the header is not found, encabezado_ becomes empty and the boxes keep whatever they
  // showed.
  encabezado_ = documents::header(common::context(session()), key_);
  if (encabezado_) mostrarEncabezado();
}

void TFormularioDocumentosForm::mostrarEncabezado() {
  const db::Row& h = *encabezado_;
  // The state as loaded is kept in estadoAnterior_, apart from the combo the user may change.
  estadoAnterior_ = h.text("Estado");
  comboEstado.setText(estadoAnterior_);
  labelNumero.setCaption(std::to_string(key_.numero));
  dateFecha.setText(common::dateBoxText(h.text("Fecha")));
  dateVencimiento.setText(common::dateBoxText(h.text("Vencimiento")));
  memoObservaciones.setText(h.text("Observaciones"));
  // A stored "0" supplier invoice shows as an empty box.
  editFacturaProveedor.setText(h.text("FacturaProveedor") == "0" ? "" : h.text("FacturaProveedor"));
  double subTotal = h.number("SubTotal"), iva = h.number("Iva");
  labelIva.setCaption("IVA: " + moneda(iva));
  labelIpoConsumo.setCaption("IpoConsumo: " + moneda(h.number("IpoConsumo")));
  labelSubTotal.setCaption("Sub Total: " + moneda(subTotal));
  editReteFuente.setText(documents::boxNumber(h.number("ReteFuente")));
  editReteIca.setText(documents::boxNumber(h.number("ReteIca")));
  editReteIva.setText(documents::boxNumber(h.number("ReteIva")));
  editReteCree.setText(documents::boxNumber(h.number("ReteCree")));
  // Fuente and CREE are percentages of the subtotal, IVA is a percentage of the IVA, and ICA is
  // per thousand of the subtotal. For example, a subtotal of 1,000,000 with ReteFuente 2.5 shows
  // 25,000, and with ReteIca 9.66 shows 9,660.
  labelReteFuente.setCaption("Rete Fuente: " + moneda(subTotal / 100 * h.number("ReteFuente")));
  labelReteIca.setCaption("Rete ICA: " + moneda(h.number("ReteIca") * subTotal / 1000));
  labelReteIva.setCaption("Rete IVA: " + moneda(h.number("ReteIva") / 100 * iva));
  labelReteCree.setCaption("Rete CREE: " + moneda(subTotal / 100 * h.number("ReteCree")));
  labelCotizacion.setCaption("Cotización: " + h.text("Cotizacion"));
  labelPedido.setCaption("Órden de pedido: " + h.text("Pedido"));
  labelRemision.setCaption("Remisión: " + h.text("Remision"));
  labelFactura.setCaption("Factura de venta: " + h.text("Factura"));
  labelOrdenCompra.setCaption("Órden de compra: " + h.text("OrdenCompra"));
  labelCompra.setCaption("Factura de compra: " + h.text("Compra"));
  labelTotal.setCaption("Total: " + moneda(h.number("Total")));
  // A header in the "Registrada" state calls enlacesDeshabilitados after every read.
  if (estadoAnterior_ == "Registrada") enlacesDeshabilitados();
}

// The grid reads only the rows the browser shows, so a long document costs its window per
// line, not all its lines.
void TFormularioDocumentosForm::mostrarLineas() {
  // For the same key, the existing source is refreshed and the grid reloaded in place. A different
  // key builds a new source whose four named parameters are the key's parts. "Id" is the key
  // column, and SubTotal is computed in the query.
  if (lineas_ && lineasDe_ == key_) {
    lineas_->refresh();
    gDetalle.reload(ui::Keep::Position);
  } else {
    lineas_ = std::make_shared<common::QuerySource>(
        [this] { return common::context(session()).company(); },
        "SELECT *, PrecioConDescuento * Cantidad AS SubTotal FROM documentos_detalle WHERE Empresa = :Variable1 AND "
        "Sucursal = :Variable2 AND Documento = :Variable3 AND Numero = :Variable4",
        "Id",
        common::QuerySource::Params{{"Variable1", key_.empresa},
                                    {"Variable2", key_.sucursal},
                                    {"Variable3", key_.documento},
                                    {"Variable4", key_.numero}});
    lineasDe_ = key_;
    gDetalle.setSource(lineas_, ui::Keep::Position);
  }
  // The count comes from the grid's rowCount after the reload.
  labelItems.setCaption("Items: " + std::to_string(gDetalle.rowCount()));
}

void TFormularioDocumentosForm::permisosDeEdicion() {
  const auto& permisos = common::context(session()).vPermisos;
  // The price and discount boxes are enabled only with their permissions.
  editPrecio.setEnabled(perm::allowed(permisos, perm::CambiarPreciosVenta));
  editDescuento.setEnabled(perm::allowed(permisos, perm::AplicarDescuentos));
}

void TFormularioDocumentosForm::releer() {
  // Nothing happens before a header was read. The lines are refreshed before the header.
  if (!encabezado_) return;
  mostrarLineas();
  abrirEncabezado();
}

bool TFormularioDocumentosForm::rechazado() {
  // An editable opening is never refused. A read-only one shows the refusal text and returns true.
  if (!apertura_.soloLectura) return false;
  ui::message(*this, std::string(perm::kRefusal));
  return true;
}

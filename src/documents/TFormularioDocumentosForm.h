// documents/TFormularioDocumentosForm.h — the one editor of every sales and purchase
// document: header tabs, the line-entry strip (code, price, discount, quantity), the line
// grid and the totals, with save, void, leave and conversion. Every change to stored data
// goes through the document actions (numbering.h, lines.h, lifecycle.h).
//
//   documents::Apertura a{.modo = documents::Modo::Creando, .codigo = "FV", .origen = "Menu"};
//   session().form<TFormularioDocumentosForm>().abrir(a);
//
// Opened read-only (no edit permission) every control that changes the document is
// disabled and every changing event is refused here too, whatever the browser sends.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/query_source.h"
#include "db/row.h"
#include "documents/document_types.h"
#include "documents/lifecycle.h"
#include "documents/pricing.h"
#include "masterdata/TConsultaProductosForm.h"
#include "ui/ui.h"

namespace documents {

// Limits of the editor, taken from the site when it is made.
struct EditorOptions {
  // Products one "Selección masiva" of the product lookup may add to a quotation or order.
  std::size_t maxSeleccionMasiva = 0;
};

struct Apertura {
  Modo modo = Modo::Creando;
  std::string codigo;                    // "FV"
  std::string empresa, sucursal;         // Editando: the document's key
  long long numero = 0;
  std::string origen = "Menu";           // anything else: the document listing
  bool soloLectura = false;
  std::string titulo;                    // "" : "Crear nueva " / "Editar " + the singular name
  std::function<void()> alSalir;         // the opening listing reads its rows again
};

}  // namespace documents

class TFormularioDocumentosForm : public ui::Form {
 public:
  explicit TFormularioDocumentosForm(ui::Session& session);
  void abrir(documents::Apertura apertura);
  // The open document; empty number before the opening timer ran.
  const documents::DocumentKey& documento() const { return key_; }
  // Reads the header and lines again after another screen changed them.
  void releer();

  documents::EditorOptions opciones;

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonContabilizar{*this, "botonContabilizar", "Contabilizar documento"};
  ui::Button botonTerceros{*this, "botonTerceros", "Asignar tercero"};
  ui::Button botonVendedores{*this, "botonVendedores", "Asignar vendedor"};
  ui::Button botonProductos{*this, "botonProductos", "Consulta rápida de productos"};
  ui::Button botonFormaPago{*this, "botonFormaPago", "Formas de pago"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar"};
  ui::Button botonOpciones{*this, "botonOpciones", "Configurar formato de impresión"};
  ui::Button botonImprimir{*this, "botonImprimir", "Imprimir"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};

  ui::Tabs pcEncabezado{*this, "pcEncabezado"};
  ui::TabSheet tsGeneral{pcEncabezado, "tsGeneral", "Información general"};
  ui::Label labelTercero{tsGeneral, "labelTercero"};
  ui::Edit editTercero{tsGeneral, "editTercero"};
  ui::Label labelNombreTercero{tsGeneral, "labelNombreTercero"};
  ui::Label labelDireccionTercero{tsGeneral, "labelDireccionTercero"};
  ui::Label labelFecha{tsGeneral, "labelFecha", "Fecha:"};
  ui::DateBox dateFecha{tsGeneral, "dateFecha"};
  ui::Label labelVencimiento{tsGeneral, "labelVencimiento", "Vencimiento:"};
  ui::DateBox dateVencimiento{tsGeneral, "dateVencimiento"};
  ui::Label labelTarifa{tsGeneral, "labelTarifa", "Tarifa:"};
  ui::Combo comboTarifa{tsGeneral, "comboTarifa"};
  ui::Label labelBodega{tsGeneral, "labelBodega", "Bodega:"};
  ui::Combo comboBodega{tsGeneral, "comboBodega"};
  ui::Label labelNumeroTitulo{tsGeneral, "labelNumeroTitulo", "Número:"};
  ui::Label labelNumero{tsGeneral, "labelNumero"};
  ui::Combo comboEstado{tsGeneral, "comboEstado"};

  ui::TabSheet tsImpuestos{pcEncabezado, "tsImpuestos", "Impuestos y retenciones"};
  ui::Label labelIva{tsImpuestos, "labelIva"};
  ui::Label labelIpoConsumo{tsImpuestos, "labelIpoConsumo"};
  ui::Label labelSubTotal{tsImpuestos, "labelSubTotal"};
  ui::Edit editReteFuente{tsImpuestos, "editReteFuente"};
  ui::Label labelReteFuente{tsImpuestos, "labelReteFuente"};
  ui::Edit editReteIca{tsImpuestos, "editReteIca"};
  ui::Label labelReteIca{tsImpuestos, "labelReteIca"};
  ui::Edit editReteIva{tsImpuestos, "editReteIva"};
  ui::Label labelReteIva{tsImpuestos, "labelReteIva"};
  ui::Edit editReteCree{tsImpuestos, "editReteCree"};
  ui::Label labelReteCree{tsImpuestos, "labelReteCree"};

  ui::TabSheet tsRelacionados{pcEncabezado, "tsRelacionados", "Documentos relacionados"};
  ui::Label labelCotizacion{tsRelacionados, "labelCotizacion"};
  ui::Label labelPedido{tsRelacionados, "labelPedido"};
  ui::Label labelRemision{tsRelacionados, "labelRemision"};
  ui::Label labelFactura{tsRelacionados, "labelFactura"};
  ui::Label labelOrdenCompra{tsRelacionados, "labelOrdenCompra"};
  ui::Label labelCompra{tsRelacionados, "labelCompra"};
  ui::Button botonHacerPedido{tsRelacionados, "botonHacerPedido", "Hacer pedido"};
  ui::Button botonRemisionar{tsRelacionados, "botonRemisionar", "Remisionar"};
  ui::Button botonFacturar{tsRelacionados, "botonFacturar", "Facturar"};
  ui::Button botonFacturarCompra{tsRelacionados, "botonFacturarCompra", "Facturar"};

  ui::TabSheet tsObservaciones{pcEncabezado, "tsObservaciones", "Observaciones"};
  ui::Memo memoObservaciones{tsObservaciones, "memoObservaciones"};

  ui::Label labelCodigo{*this, "labelCodigo", "Código Plu, EAN13 ó Referencia:"};
  ui::Edit editCodigo{*this, "editCodigo"};
  ui::Edit editNombre{*this, "editNombre"};
  ui::Label labelPrecio{*this, "labelPrecio", "Precio:"};
  ui::Edit editPrecio{*this, "editPrecio"};
  ui::Label labelDescuento{*this, "labelDescuento", "Descuento:"};
  ui::Edit editDescuento{*this, "editDescuento"};
  ui::Label labelIvaLinea{*this, "labelIvaLinea", "Tarifa IVA:"};
  ui::Edit editIva{*this, "editIva"};
  ui::Label labelPrecioConDescuento{*this, "labelPrecioConDescuento", "Precio con descuento:"};
  ui::Edit editPrecioConDescuento{*this, "editPrecioConDescuento"};
  ui::Label labelCantidad{*this, "labelCantidad", "Cantidad:"};
  ui::Edit editCantidad{*this, "editCantidad"};
  ui::Button botonObservaciones{*this, "botonObservaciones", "..."};
  ui::Button botonFoto{*this, "botonFoto", "Ver foto del producto actual"};
  ui::Button botonImportar{*this, "botonImportar", "Importar detalle desde Excel"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar item seleccionado"};
  ui::Grid gDetalle{*this, "gDetalle"};

  ui::Label labelTotal{*this, "labelTotal"};
  ui::Label labelItems{*this, "labelItems"};
  ui::Label labelFacturaProveedor{*this, "labelFacturaProveedor", "No. Factura proveedor:"};
  ui::Edit editFacturaProveedor{*this, "editFacturaProveedor"};

  ui::Timer timerActiva{*this, "timerActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  // Opening (TFormularioDocumentosForm.cpp).
  void timerActivaTimer();
  void cargarBodegas();
  void abrirEncabezado();
  void mostrarEncabezado();
  void mostrarLineas();
  void permisosDeEdicion();

  // Layout by type (document_editor_layout.cpp).
  void layout();
  void layoutPorTipo();
  void enlacesDeshabilitados();
  void soloLectura();

  // Header (document_editor_header.cpp).
  void editTerceroExit();
  void comprobarTercero();
  void terceroEncontrado(const db::Row& tercero);
  void terceroNoEncontrado(const std::string& numero);
  void botonTercerosClick();
  void botonVendedoresClick();
  void fechaExit(ui::DateBox& box, bool vencimiento);
  void retencionExit(ui::Edit& box);
  void memoObservacionesExit();
  void editFacturaProveedorExit();
  void labelTotalClick();
  bool guardarEncabezado(const documents::HeaderChange& cambio);

  // Line entry (document_editor_entry.cpp).
  void editCodigoExit();
  void productoDesconocido(const std::string& codigo);
  void editPrecioExit();
  void editDescuentoExit();
  void editCantidadExit();
  void agregarLinea(double cantidad);
  void limpiarEntrada();
  std::string bodegaDeLinea() const;
  void botonProductosClick();
  void seleccionMasiva(const TConsultaProductosForm::SeleccionMasiva& seleccion);
  void botonObservacionesClick();
  void botonFotoClick();
  void editNombreDoubleClick();
  void abrirDetalle();
  void pedirEliminar();
  void eliminarLinea(std::int64_t id);

  // Whole document (document_editor_actions.cpp).
  void comboEstadoChange();
  void botonGuardarClick();
  bool guardar();
  void botonSalirClick();
  void cerrar();
  void convertir(const std::string& destino);
  void abrirConvertido(const documents::DocumentKey& destino);

  // Printing (document_editor_print.cpp).
  void botonOpcionesClick();
  void botonImprimirClick();
  std::string correoTercero();

  // Refuses a changing event of the read-only editor; true when refused.
  bool rechazado();

  documents::Apertura apertura_;
  documents::DocumentKey key_;
  std::optional<db::Row> encabezado_;
  // The lines' source of the open document: a new line only recounts it.
  std::shared_ptr<common::QuerySource> lineas_;
  documents::DocumentKey lineasDe_;
  std::string estadoAnterior_;
  // The product the code box found, with the strip's numbers.
  struct Entrada {
    bool encontrado = false;
    std::string plu;
    documents::ProductPrices precios;
    double descuentoProducto = 0;
    double precio = 0, descuento = 0, precioConDescuento = 0;
  } entrada_;
  std::string notaPendiente_;
  double descuentoTercero_ = 0;  // the third party's, for purchase lines
};

// inventory/movement_screen_editor.h — the one editor of the movement documents (entries,
// exits, adjustments, transfers): header, concept, state and warehouse boxes, the line strip
// (code, quantity or count), the line grid and the totals. TFormularioEntradasForm and its
// twins only name the kind. Every change to stored data goes through the movement rules
// (movement_documents.h, movement_lines.h).
//
//   session.form<TFormularioEntradasForm>().abrir({.modo = inventory::Modo::Creando,
//                                                  .key = {.codigo = "EP"},
//                                                  .titulo = "Nueva entrada de productos"});
//
// "Editando" needs the kind's edit permission, checked here too: without it nothing opens.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "db/row.h"
#include "inventory/movement_documents.h"
#include "inventory/movement_kinds.h"
#include "inventory/movement_outcome.h"
#include "inventory/movement_screen_kinds.h"
#include "ui/ui.h"

namespace inventory {

// What a listing hands its editor: "Creando" takes a number of key.codigo, "Editando" opens key.
struct MovementOpening {
  Modo modo = Modo::Creando;
  MovementKey key;
  std::string titulo;
  std::function<void()> alSalir;  // the listing reads its rows again
};

class MovementEditorScreen : public ui::Form {
 public:
  void abrir(MovementOpening apertura);
  // The open document; number 0 before the opening timer ran.
  const MovementKey& documento() const { return key_; }

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonProductos{*this, "botonProductos", "Consulta rápida de productos"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar"};
  ui::Button botonOpciones{*this, "botonOpciones", "Configurar formato de impresión"};
  ui::Button botonImprimir{*this, "botonImprimir", "Imprimir"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};

  ui::Label labelNumeroTitulo{*this, "labelNumeroTitulo", "Número:"};
  ui::Label labelNumero{*this, "labelNumero"};
  ui::Label labelSucursalTitulo{*this, "labelSucursalTitulo", "Sucursal:"};
  ui::Label labelSucursal{*this, "labelSucursal"};
  ui::Label labelFecha{*this, "labelFecha", "Fecha:"};
  ui::DateBox dateFecha{*this, "dateFecha"};
  ui::Label labelConcepto{*this, "labelConcepto", "Concepto:"};
  ui::Combo comboConcepto{*this, "comboConcepto"};
  ui::Label labelEstado{*this, "labelEstado", "Estado:"};
  ui::Combo comboEstado{*this, "comboEstado"};
  ui::Label labelBodega{*this, "labelBodega", "Bodega:"};  // transfers: "Origen:"
  ui::Combo comboBodega{*this, "comboBodega"};
  ui::Label labelDestino{*this, "labelDestino", "Destino:"};  // transfers only
  ui::Combo comboDestino{*this, "comboDestino"};

  ui::Label labelCodigo{*this, "labelCodigo", "Código Plu, EAN13 ó Referencia:"};
  ui::Edit editCodigo{*this, "editCodigo"};
  ui::Label labelSistema{*this, "labelSistema", "Sistema:"};  // adjustments only
  ui::Edit editSistema{*this, "editSistema"};
  ui::Label labelCantidad{*this, "labelCantidad", "Cantidad:"};  // adjustments: "Físico:"
  ui::Edit editCantidad{*this, "editCantidad"};
  ui::Edit editNombre{*this, "editNombre"};
  ui::Label labelCosto{*this, "labelCosto", "Costo:"};
  ui::Edit editCosto{*this, "editCosto"};
  ui::Label labelIvaLinea{*this, "labelIvaLinea", "Tarifa IVA:"};
  ui::Edit editIva{*this, "editIva"};
  ui::Label labelBodegaActual{*this, "labelBodegaActual", "Bodega actual:"};  // transfers: "Origen:"
  ui::Edit editBodegaActual{*this, "editBodegaActual"};
  ui::Label labelDestinoActual{*this, "labelDestinoActual", "Destino:"};  // transfers only
  ui::Edit editDestinoActual{*this, "editDestinoActual"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar item seleccionado"};
  ui::Grid gDetalle{*this, "gDetalle"};

  ui::Label labelSubTotal{*this, "labelSubTotal"};
  ui::Label labelIva{*this, "labelIva"};
  ui::Label labelTotal{*this, "labelTotal"};
  ui::Label labelObservaciones{*this, "labelObservaciones", "Observaciones:"};
  ui::Memo memoObservaciones{*this, "memoObservaciones"};
  ui::Label labelItems{*this, "labelItems"};

  ui::Timer timerActiva{*this, "timerActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 protected:
  MovementEditorScreen(ui::Session& session, std::string_view codigo);

 private:
  // Opening and showing (movement_screen_editor.cpp).
  void timerActivaTimer();
  void cargarListas();
  bool abrirEncabezado();
  void mostrarEncabezado();
  void mostrarLineas();

  // Layout by kind (movement_screen_editor_layout.cpp).
  void layout();
  void columnas();

  // Line entry (movement_screen_editor_entry.cpp).
  void editCodigoExit();
  bool faltanDatos();
  void productoDesconocido(const std::string& codigo);
  void editCantidadExit();
  void agregarLinea();
  void limpiarEntrada();
  void mostrarBodegas();
  void botonProductosClick();
  void pedirEliminar();
  void eliminarLinea(std::int64_t id);

  // The whole document (movement_screen_editor_actions.cpp).
  void comboEstadoChange();
  bool guardar(bool siempre);
  void botonSalirClick();
  void cerrar();
  void botonImprimirClick();

  const MovementKind& clase_;
  const MovementScreen& pantalla_;
  MovementOpening apertura_;
  MovementKey key_;
  std::optional<db::Row> encabezado_;
  // Whether the code box found a product that a quantity may now add as a line.
  bool encontrado_ = false;
};

}  // namespace inventory

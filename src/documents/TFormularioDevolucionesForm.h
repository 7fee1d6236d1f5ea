// documents/TFormularioDevolucionesForm.h — the return editor: header, crossed document, the
// line strip (code and quantity) with the crossed line it found, the line grid and totals.
// Every change to stored data goes through the return rules (return_rules.h).
//
//   session.form<TFormularioDevolucionesForm>().abrir({.modo = documents::Modo::Creando,
//                                                      .titulo = "Nueva devolución"});
//
// "Editando" needs the edit permission (44), checked here too: without it nothing opens.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "db/row.h"
#include "documents/return_rules.h"
#include "ui/ui.h"

struct AperturaDevolucion {
  documents::Modo modo = documents::Modo::Creando;
  documents::ReturnKey key;  // "Editando" only
  std::string titulo;
  std::function<void()> alSalir;  // the list reads its rows again
};

class TFormularioDevolucionesForm : public ui::Form {
 public:
  explicit TFormularioDevolucionesForm(ui::Session& session);
  void abrir(AperturaDevolucion apertura);
  // The open return; number 0 before the opening timer ran.
  const documents::ReturnKey& devolucion() const { return key_; }

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonProductos{*this, "botonProductos", "Consulta rápida de productos"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar"};
  ui::Button botonOpciones{*this, "botonOpciones", "Configurar formato de impresión"};
  ui::Button botonImprimir{*this, "botonImprimir", "Imprimir"};
  ui::Button botonContabilizar{*this, "botonContabilizar", "Contabilizar documento"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};

  ui::Label labelNumeroTitulo{*this, "labelNumeroTitulo", "Número:"};
  ui::Label labelNumero{*this, "labelNumero"};
  ui::Label labelFecha{*this, "labelFecha", "Fecha:"};
  ui::DateBox dateFecha{*this, "dateFecha"};
  ui::Label labelEstado{*this, "labelEstado", "Estado:"};
  ui::Combo comboEstado{*this, "comboEstado"};
  ui::Label labelTipo{*this, "labelTipo", "Documento a devolver:"};
  ui::Combo comboTipo{*this, "comboTipo"};
  ui::Label labelNumeroCruce{*this, "labelNumeroCruce", "No. documento:"};
  ui::Edit editNumeroCruce{*this, "editNumeroCruce"};

  ui::Label labelCodigo{*this, "labelCodigo", "Código Plu, EAN13 ó Referencia:"};
  ui::Edit editCodigo{*this, "editCodigo"};
  ui::Label labelCantidad{*this, "labelCantidad", "Cantidad:"};
  ui::Edit editCantidad{*this, "editCantidad"};
  ui::Edit editNombre{*this, "editNombre"};
  ui::Label labelPrecio{*this, "labelPrecio", "Precio:"};
  ui::Edit editPrecio{*this, "editPrecio"};
  ui::Label labelIvaLinea{*this, "labelIvaLinea", "Tarifa IVA:"};
  ui::Edit editIva{*this, "editIva"};
  ui::Label labelBodega{*this, "labelBodega", "Bodega actual:"};
  ui::Edit editBodega{*this, "editBodega"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar item seleccionado"};
  ui::Grid gDetalle{*this, "gDetalle"};

  ui::Label labelSubTotal{*this, "labelSubTotal"};
  ui::Label labelIva{*this, "labelIva"};
  ui::Label labelTotal{*this, "labelTotal"};
  ui::Label labelItems{*this, "labelItems"};
  ui::Label labelObservaciones{*this, "labelObservaciones", "Observaciones:"};
  ui::Memo memoObservaciones{*this, "memoObservaciones"};

  ui::Timer timerActiva{*this, "timerActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  // Opening and showing (TFormularioDevolucionesForm.cpp).
  void timerActivaTimer();
  bool abrirEncabezado();
  void mostrarEncabezado();
  void mostrarLineas();

  // Layout (return_editor_layout.cpp).
  void layout();
  void columnas();

  // The crossed document and the line strip (return_editor_entry.cpp).
  void comboTipoChange();
  void editNumeroCruceExit();
  void elegirCruce(documents::CrossingTrigger trigger);
  void enfocar(documents::ReturnRefusal refusal);
  void editCodigoExit();
  void editCantidadExit();
  void limpiarEntrada();
  void botonProductosClick();
  void pedirEliminar();
  void eliminarLinea(std::int64_t id);

  // The whole return (return_editor_actions.cpp).
  void comboEstadoChange();
  bool guardar(bool siempre);
  void botonSalirClick();
  void cerrar();
  void botonImprimirClick();
  void botonContabilizarClick();

  AperturaDevolucion apertura_;
  documents::ReturnKey key_;
  std::optional<db::Row> encabezado_;
  // Whether the code box found a crossed line that a quantity may now return.
  bool encontrado_ = false;
};

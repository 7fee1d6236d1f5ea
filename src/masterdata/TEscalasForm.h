// masterdata/TEscalasForm.h — "Escala de precios según cantidad vendida": the quantity price
// breaks of the product open in the product editor, typed in the grid one row at a time.
//
//   session.form<TEscalasForm>().abrir(plu);   // a stored product
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/ui.h"

class TEscalasForm : public ui::Form {
 public:
  explicit TEscalasForm(ui::Session& session);
  void abrir(std::string plu);

  ui::Label kTitulo{*this, "kTitulo", "Escala de precios según cantidad vendida"};
  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro seleccionado"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gEscalas{*this, "gEscalas"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void cargar();
  void bNuevoClick();
  void bEditarClick();
  bool gEscalasCellEdit(const ui::CellEdit& edit);
  // Makes row id the one in edit; refused while another one is.
  bool empezarEdicion(std::int64_t id);
  void bGuardarClick();
  void guardar(std::size_t fila);
  void bEliminarClick();
  std::optional<std::size_t> filaPendiente() const;
  void layout();

  std::string plu_;
  std::shared_ptr<ui::Table> tabla_;
  // The Id of the row typed in until bGuardar writes it (0: the new row), if any.
  std::optional<std::int64_t> pendiente_;
};

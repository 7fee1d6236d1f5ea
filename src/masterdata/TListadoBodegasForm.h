// masterdata/TListadoBodegasForm.h — the warehouses, edited in place in the grid; each one is
// also a quantity column of productos. Sets this browser's default warehouse.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoBodegasForm : public ui::Form {
 public:
  explicit TListadoBodegasForm(ui::Session& session);

  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro seleccionado"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button botonOpciones{*this, "botonOpciones",
                           "Establecer como bodega predeterminada para operaciones de venta de esta terminal"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gBodegas{*this, "gBodegas"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(1000)};

 private:
  // The row being inserted or edited until bGuardar posts it.
  enum class Pendiente { Ninguno, Insert, Edit };

  void tActivaTimer();
  void bNuevoClick();
  void bEditarClick();
  bool gBodegasCellEdit(const ui::CellEdit& edit);
  void bGuardarClick();
  void bEliminarClick();
  void bBuscarClick();
  void botonOpcionesClick();
  void cargar();
  void empezarEdicion(int row);
  bool guardar(std::int64_t id, const std::string& nombre, const std::string& empresa);
  void cambiarPredeterminada(const std::string& anterior, const std::string& nombre);
  bool puedeEditar() const;
  void layout();

  std::shared_ptr<ui::Table> tabla_;
  Pendiente pendiente_ = Pendiente::Ninguno;
  int filaPendiente_ = -1;
  std::string nombreAnterior_;
  // Set by the search dialog; nullopt lists every warehouse.
  std::optional<common::SearchFilter> filtro_;
};

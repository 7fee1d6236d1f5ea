// masterdata/TListadoEmpresasForm.h — the companies of the account; opens the company editor.
#pragma once
#include <chrono>

#include "ui/ui.h"

class TListadoEmpresasForm : public ui::Form {
 public:
  explicit TListadoEmpresasForm(ui::Session& session);
  // Reads the list again, keeping the current row.
  void actualizar();

  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro seleccionado"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gEmpresas{*this, "gEmpresas"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(1000)};

 private:
  void tActivaTimer();
  void bNuevoClick();
  void bEditarClick();
  void bEliminarClick();
  void layout();
};

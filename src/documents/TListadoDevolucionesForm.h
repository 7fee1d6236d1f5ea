// documents/TListadoDevolucionesForm.h — the returns of the company and branch the user may
// see, read a page at a time; opens the return editor to create or edit, deletes what holds
// no stock or entry, filters through the search dialog, exports and prints the list.
//
//   documents::abrirDevoluciones(session, "Administración de Devoluciones");
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/query_source.h"
#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoDevolucionesForm : public ui::Form {
 public:
  explicit TListadoDevolucionesForm(ui::Session& session);
  // titulo is the menu's; empty gives the list's own.
  void abrir(std::string titulo);
  // Reads the rows again, keeping the current position and the search.
  void actualizar();
  // The statement and parameters of the rows shown (the search's while one is applied).
  common::SearchFilter consulta() const;

  ui::Label labelTitulo{*this, "labelTitulo"};
  ui::Button botonNuevo{*this, "botonNuevo", "Crear nuevo registro"};
  ui::Button botonEditar{*this, "botonEditar", "Editar registro seleccionado"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar registro seleccionado"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo"};
  ui::Grid gDevoluciones{*this, "gDevoluciones"};
  ui::GroupBox gbHerramientas{*this, "gbHerramientas", "Herramientas"};
  ui::Button bActualizar{gbHerramientas, "bActualizar", "Actualizar listado"};
  ui::Button bExportar{gbHerramientas, "bExportar", "Exportar listado a excel"};
  ui::Button bImprimir{gbHerramientas, "bImprimir", "Imprimir listado"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};
  // Completes the count of a long list once its first rows are on screen.
  ui::Timer tContar{*this, "tContar", std::chrono::milliseconds(10), ui::Timer::Disabled};

 private:
  void layout();
  void columnas();
  void tActivaTimer();
  void botonNuevoClick();
  void botonEditarClick();
  void botonEliminarClick();
  void eliminar(const std::string& empresa, const std::string& sucursal, long long numero);
  void botonBuscarClick();
  void bExportarClick();
  void bImprimirClick();

  std::shared_ptr<common::QuerySource> fuente_;
  // Set by the search dialog; nullopt lists every return the user may see.
  std::optional<common::SearchFilter> filtro_;
};

namespace documents {

// The menu's opener: shows the list under the menu's title.
void abrirDevoluciones(ui::Session& session, std::string titulo);

}  // namespace documents

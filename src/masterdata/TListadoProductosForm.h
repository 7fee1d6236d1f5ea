// masterdata/TListadoProductosForm.h — the product catalogue: a list that reads only the rows
// on screen, with one quantity column per warehouse; opens the product editor.
//
//   session.form<TListadoProductosForm>().show();   // loads from its timer once shown
#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "common/query_source.h"
#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoProductosForm : public ui::Form {
 public:
  explicit TListadoProductosForm(ui::Session& session);
  // Reads the list again (count and rows), keeping the current row and the search.
  void actualizar();

  ui::Button botonNuevo{*this, "botonNuevo", "Crear nuevo registro"};
  ui::Button botonEditar{*this, "botonEditar", "Editar registro seleccionado"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar registro seleccionado"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo"};
  ui::Grid gProductos{*this, "gProductos"};
  ui::GroupBox gbHerramientas{*this, "gbHerramientas", "Herramientas"};
  ui::Button bImprimir{gbHerramientas, "bImprimir", "Imprimir listado"};
  ui::Button bInformes{gbHerramientas, "bInformes", "Informes y listados"};
  ui::Button bActualizar{gbHerramientas, "bActualizar", "Actualizar listado"};
  ui::Button bImportar{gbHerramientas, "bImportar", "Importar desde excel"};
  ui::Button bExportar{gbHerramientas, "bExportar", "Exportar listado a excel"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};
  // Completes the count of a long list once its first rows are on screen.
  ui::Timer tContar{*this, "tContar", std::chrono::milliseconds(10), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void columnas();
  void botonNuevoClick();
  void botonEditarClick();
  void botonEliminarClick();
  void botonBuscarClick();
  void bExportarClick();
  void layout();

  std::shared_ptr<common::QuerySource> fuente_;
  // Set by the search dialog; nullopt lists every product.
  std::optional<common::SearchFilter> filtro_;
};

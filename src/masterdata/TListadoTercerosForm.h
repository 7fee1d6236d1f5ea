// masterdata/TListadoTercerosForm.h — customers or suppliers, by the role the list is opened
// with; persons and others show in both. Opens the third-party editor.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoTercerosForm : public ui::Form {
 public:
  explicit TListadoTercerosForm(ui::Session& session);
  // rol is "Cliente" or "Proveedor"; shows the list and loads it.
  void abrir(std::string rol);
  // Reads the list again, keeping the current row and the search.
  void actualizar();
  const std::string& rol() const { return rol_; }

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Button botonNuevo{*this, "botonNuevo", "Crear nuevo registro"};
  ui::Button botonEditar{*this, "botonEditar", "Editar registro seleccionado"};
  ui::Button botonBuscar{*this, "botonBuscar", "Buscar"};
  ui::Button botonEliminar{*this, "botonEliminar", "Eliminar registro seleccionado"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo"};
  ui::Grid gTerceros{*this, "gTerceros"};
  ui::GroupBox pHerramientas{*this, "pHerramientas", "Herramientas"};
  ui::Button bImprimir{pHerramientas, "bImprimir", "Imprimir listado"};
  ui::Button bInformes{pHerramientas, "bInformes", "Informes y listados"};
  ui::Button bActualizar{pHerramientas, "bActualizar", "Actualizar listado"};
  ui::Button bImportar{pHerramientas, "bImportar", "Importar desde excel"};
  ui::Button bExportar{pHerramientas, "bExportar", "Exportar listado a excel"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void botonNuevoClick();
  void botonEditarClick();
  void botonEliminarClick();
  void botonBuscarClick();
  void bExportarClick();
  void layout();

  std::string rol_ = "Cliente";
  // Set by the search dialog; nullopt lists the whole role.
  std::optional<common::SearchFilter> filtro_;
};

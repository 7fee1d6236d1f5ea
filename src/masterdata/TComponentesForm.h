// masterdata/TComponentesForm.h — "Componer o derivar producto": the components of the product
// open in the product editor, created, edited (TComponentesFormularioForm) and deleted here;
// each change rewrites the product's cost.
//
//   session.form<TComponentesForm>().abrir(plu, [this](double costo) { mostrarCosto(costo); });
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "ui/ui.h"

class TComponentesForm : public ui::Form {
 public:
  // Receives the product's cost after each change of its components.
  using AlCambiarCosto = std::function<void(double costo)>;

  explicit TComponentesForm(ui::Session& session);
  // plu: a stored product.
  void abrir(std::string plu, AlCambiarCosto alCambiarCosto);

  ui::Label kTitulo{*this, "kTitulo", "Componer o derivar producto"};
  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro seleccionado"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gComponentes{*this, "gComponentes"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void cargar();
  void bNuevoClick();
  void bEditarClick();
  void bEliminarClick();
  void eliminar(std::int64_t id);
  void costoCambiado(double costo);
  void layout();

  std::string padre_;
  AlCambiarCosto alCambiarCosto_;
};

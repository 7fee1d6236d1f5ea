// masterdata/TConsultaProductosForm.h — "Consulta rápida de productos": finds products by any
// of their codes or words and hands the chosen one to the screen that opened it.
//
//   session.form<TConsultaProductosForm>().abrir("Documentos", TConsultaProductosForm::Precio::Venta,
//       [this](const std::string& plu, const std::string& nombre) {
//         editCodigo.setText(plu);
//         editCodigo.focus();
//       });
//   // A quotation or order may also take every product of the result at once:
//   lookup.setSeleccionMasiva(500, [this](const TConsultaProductosForm::SeleccionMasiva& s) { ... });
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/field_labels.h"
#include "common/query_source.h"
#include "ui/ui.h"

class TConsultaProductosForm : public ui::Form {
 public:
  enum class Precio { Costo, Venta };
  using AlElegir = std::function<void(const std::string& plu, const std::string& nombre)>;
  // "Selección masiva": the price basis chosen ("Porcentaje sobre el costo", "Precio público",
  // "Precio crédito", "Precio mayorísta"), the percentage of the first, and the PLUs of the
  // current result in its order.
  struct SeleccionMasiva {
    std::string tarifa;
    double porcentaje = 0;
    std::vector<std::string> plus;
  };
  using AlSeleccionar = std::function<void(const SeleccionMasiva&)>;

  explicit TConsultaProductosForm(ui::Session& session);
  // opener: the opening screen's name ("Documentos", "Componentes", ...); the callback runs
  // once a product is picked, then the lookup closes.
  void abrir(std::string opener, Precio precio, AlElegir alElegir);
  const std::string& opener() const { return opener_; }
  // Offers the bulk selection until the next abrir(); a result of more than `limite` products
  // is refused.
  void setSeleccionMasiva(std::size_t limite, AlSeleccionar alSeleccionar);

  ui::Edit eBuscar{*this, "eBuscar"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar..."};
  ui::Combo cTipo{*this, "cTipo"};
  ui::Combo cMarca{*this, "cMarca"};
  ui::Combo cFabricante{*this, "cFabricante"};
  ui::Combo cGrupo{*this, "cGrupo"};
  ui::Grid gProductos{*this, "gProductos"};
  ui::Button bFoto{*this, "bFoto", "Ver foto"};
  ui::Button bElegir{*this, "bElegir", "Seleccionar y salir"};
  ui::Combo cTarifaMasiva{*this, "cTarifaMasiva"};
  ui::Edit ePorcentaje{*this, "ePorcentaje"};
  ui::Button bSeleccionMasiva{*this, "bSeleccionMasiva", "Selección masiva"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};
  ui::Timer tContar{*this, "tContar", std::chrono::milliseconds(10), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void columnas();
  void filtrosIniciales();
  void buscar();
  void filtrar();
  void mostrar(const char* sql, common::QuerySource::Params params);
  void elegir();
  void bSeleccionMasivaClick();
  void mostrarSeleccionMasiva(bool visible);
  void layout();

  std::string opener_;
  Precio precio_ = Precio::Venta;
  AlElegir alElegir_;
  AlSeleccionar alSeleccionar_;
  std::size_t limiteMasivo_ = 0;
  std::shared_ptr<common::QuerySource> fuente_;
  common::FieldLabels etiquetas_{90};
};

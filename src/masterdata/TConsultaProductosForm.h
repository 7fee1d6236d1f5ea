// masterdata/TConsultaProductosForm.h — "Consulta rápida de productos": finds products by any
// of their codes or words and hands the chosen one to the screen that opened it.
//
//   session.form<TConsultaProductosForm>().abrir("Documentos", TConsultaProductosForm::Precio::Venta,
//       [this](const std::string& plu, const std::string& nombre) {
//         editCodigo.setText(plu);
//         editCodigo.focus();
//       });
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/field_labels.h"
#include "common/query_source.h"
#include "ui/ui.h"

class TConsultaProductosForm : public ui::Form {
 public:
  enum class Precio { Costo, Venta };
  using AlElegir = std::function<void(const std::string& plu, const std::string& nombre)>;

  explicit TConsultaProductosForm(ui::Session& session);
  // opener: the opening screen's name ("Documentos", "Componentes", ...); the callback runs
  // once a product is picked, then the lookup closes.
  void abrir(std::string opener, Precio precio, AlElegir alElegir);
  const std::string& opener() const { return opener_; }

  ui::Edit eBuscar{*this, "eBuscar"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar..."};
  ui::Combo cTipo{*this, "cTipo"};
  ui::Combo cMarca{*this, "cMarca"};
  ui::Combo cFabricante{*this, "cFabricante"};
  ui::Combo cGrupo{*this, "cGrupo"};
  ui::Grid gProductos{*this, "gProductos"};
  ui::Button bFoto{*this, "bFoto", "Ver foto"};
  ui::Button bElegir{*this, "bElegir", "Seleccionar y salir"};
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
  void layout();

  std::string opener_;
  Precio precio_ = Precio::Venta;
  AlElegir alElegir_;
  std::shared_ptr<common::QuerySource> fuente_;
  common::FieldLabels etiquetas_{90};
};

// documents/TDetalleDocumentoForm.h — "Detalle de documento": the lines of the open quotation or
// sales order in a grid whose quantities (and prices, for who may change sale prices) are
// edited in place; "Guardar" stores them with the totals.
//
//   session().form<TDetalleDocumentoForm>().abrir(key, "Editar detalle de cotizacion",
//                                                 [this] { releer(); });
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "documents/document_types.h"
#include "documents/line_detail.h"
#include "ui/ui.h"

class TDetalleDocumentoForm : public ui::Form {
 public:
  using AlGuardar = std::function<void()>;
  explicit TDetalleDocumentoForm(ui::Session& session);
  // Shows the document's lines as stored; alGuardar runs after every store.
  void abrir(const documents::DocumentKey& key, std::string titulo, AlGuardar alGuardar);

  ui::Grid gDetalle{*this, "gDetalle"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar"};
  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};

 private:
  void cargar();
  bool gDetalleCellEdit(const ui::CellEdit& edit);
  void botonGuardarClick();
  bool guardar();
  void botonSalirClick();

  documents::DocumentKey key_;
  AlGuardar alGuardar_;
  std::shared_ptr<ui::Table> lineas_;
  // Lines edited since the last store, by Id.
  std::map<std::int64_t, documents::LineDetail> cambios_;
};

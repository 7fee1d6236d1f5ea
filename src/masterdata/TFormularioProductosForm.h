// masterdata/TFormularioProductosForm.h — the product editor: general data with prices,
// photos and QR image, and the product's extra codes and serial units.
//
//   auto& f = session.form<TFormularioProductosForm>();
//   f.abrir(TFormularioProductosForm::Modo::Editando, plu, TFormularioProductosForm::Opener::Listado);
//   // A document or entry editor creating the product of a code it did not find:
//   f.abrir(Modo::Creando, {}, Opener::FormularioDocumentos, codigo,
//           [this](const std::string& plu) { editCodigo.setText(plu); editCodigo.focus(); });
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/field_labels.h"
#include "masterdata/products.h"
#include "ui/ui.h"

class TFormularioProductosForm : public ui::Form {
 public:
  enum class Modo { Creando, Editando };
  enum class Opener { Listado, FormularioDocumentos, FormularioEntradas };
  // Receives the saved product's PLU; the editor closes after calling it.
  using AlGuardar = std::function<void(const std::string& plu)>;

  explicit TFormularioProductosForm(ui::Session& session);
  // plu: the product to edit; prefill: the PLU a new product starts with (document and entry
  // openers only).
  void abrir(Modo modo, std::string plu, Opener opener, std::string prefill = {}, AlGuardar alGuardar = {});

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Tabs pcDatos{*this, "pcDatos"};
  ui::TabSheet tsGeneral{pcDatos, "tsGeneral", "Información general"};
  ui::CheckBox chActivo{tsGeneral, "chActivo", "Activo?"};
  ui::Edit eId{tsGeneral, "eId"};
  ui::Edit ePlu{tsGeneral, "ePlu"};
  ui::Button bUltimoPlu{tsGeneral, "bUltimoPlu", "..."};
  ui::Edit eCodigoBarras{tsGeneral, "eCodigoBarras"};
  ui::Button bCalcularEan{tsGeneral, "bCalcularEan", "..."};
  ui::Edit eReferencia{tsGeneral, "eReferencia"};
  ui::Edit eNombre{tsGeneral, "eNombre"};
  ui::Combo cMarca{tsGeneral, "cMarca", ui::Combo::Editable};
  ui::Combo cFabricante{tsGeneral, "cFabricante", ui::Combo::Editable};
  ui::Combo cGrupo{tsGeneral, "cGrupo", ui::Combo::Editable};
  ui::Edit eDescripcion{tsGeneral, "eDescripcion"};
  ui::Edit eObservaciones{tsGeneral, "eObservaciones"};
  ui::Combo cTipo{tsGeneral, "cTipo"};
  ui::CheckBox chMostrarPublico{tsGeneral, "chMostrarPublico", "Se vende al público"};
  ui::CheckBox chManejaStock{tsGeneral, "chManejaStock", "Maneja inventario"};
  ui::Combo cIva{tsGeneral, "cIva"};
  ui::Edit eDescuento{tsGeneral, "eDescuento"};
  ui::Edit eIpoconsumo{tsGeneral, "eIpoconsumo"};
  ui::Edit eCosto{tsGeneral, "eCosto"};
  ui::Edit eMargenPublico{tsGeneral, "eMargenPublico"};
  ui::Edit ePrecioPublico{tsGeneral, "ePrecioPublico"};
  ui::Edit eMargenCredito{tsGeneral, "eMargenCredito"};
  ui::Edit ePrecioCredito{tsGeneral, "ePrecioCredito"};
  ui::Edit eMargenMayorista{tsGeneral, "eMargenMayorista"};
  ui::Edit ePrecioMayorista{tsGeneral, "ePrecioMayorista"};
  ui::Edit eStockMinimo{tsGeneral, "eStockMinimo"};
  ui::Edit eStockIdeal{tsGeneral, "eStockIdeal"};
  ui::Edit eStockMaximo{tsGeneral, "eStockMaximo"};
  ui::Edit eCentroCosto{tsGeneral, "eCentroCosto"};
  ui::Image iFoto{tsGeneral, "iFoto"};
  ui::Label kFoto{tsGeneral, "kFoto"};
  ui::Button bFotoAnterior{tsGeneral, "bFotoAnterior", "<"};
  ui::Button bFotoSiguiente{tsGeneral, "bFotoSiguiente", ">"};
  ui::Button bFotoEliminar{tsGeneral, "bFotoEliminar", "Eliminar foto"};
  ui::Upload bCargarFoto{tsGeneral, "bCargarFoto", "Cargar foto"};
  ui::Button bCapturarFoto{tsGeneral, "bCapturarFoto", "Capturar foto"};
  ui::Image iQr{tsGeneral, "iQr"};
  ui::Button bEscalas{tsGeneral, "bEscalas", "Precio de venta según escala de cantidades"};
  ui::Button bComponer{tsGeneral, "bComponer", "Componer/Derivar"};
  ui::TabSheet tsCodigos{pcDatos, "tsCodigos", "Códigos asociados o seriales"};
  ui::Label kCodigos1{tsCodigos, "kCodigos1", "Son códigos asociados aquellos que aunque son diferentes, "};
  ui::Label kCodigos2{tsCodigos, "kCodigos2",
                      "identifican un mismo producto. También pueden ser seriales asociados a un mismo producto"};
  ui::Grid gCodigos{tsCodigos, "gCodigos"};
  ui::Edit eNuevoCodigo{tsCodigos, "eNuevoCodigo"};
  ui::CheckBox chNuevoUnico{tsCodigos, "chNuevoUnico", "Serial (unidad única)"};
  ui::Button bAgregarCodigo{tsCodigos, "bAgregarCodigo", "Agregar código"};
  ui::Button bEliminarCodigo{tsCodigos, "bEliminarCodigo", "Eliminar código"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

  // The saved product's PLU ("" while creating): photos and codes hang from it.
  const std::string& pluGuardado() const { return pluGuardado_; }
  // Photos read again (after a capture), showing the newest.
  void cargarFotos(bool ultima);

 private:
  void tActivaTimer();
  void limpiar();
  void mostrar(const db::Row& row);
  void cargarListas();
  void cargarDetalles();
  void cTipoChange();
  void ePluExit();
  void eCodigoBarrasExit();
  void eReferenciaExit();
  void eNombreExit();
  void eDescripcionExit();
  void eCostoExit();
  void eMargenExit(ui::Edit& margen, ui::Edit& precio);
  void ePrecioExit(ui::Edit& precio, ui::Edit& margen);
  void bUltimoPluClick();
  void bCalcularEanClick();
  void bGuardarClick();
  bool verificarDuplicados();
  bool pluDuplicado();
  bool barrasDuplicado();
  bool referenciaDuplicada();
  bool numerosValidos();
  masterdata::ProductFields campos() const;
  void guardar();
  void mostrarQr();
  void bCargarFotoUpload(const ui::UploadedFile& file);
  void mostrarFoto();
  void bFotoEliminarClick();
  void bCapturarFotoClick();
  void bEscalasClick();
  void bComponerClick();
  void cargarCodigos();
  void bAgregarCodigoClick();
  bool gCodigosCellEdit(const ui::CellEdit& edit);
  void bEliminarCodigoClick();
  bool guardado();
  void layout();

  Modo modo_ = Modo::Creando;
  Opener opener_ = Opener::Listado;
  AlGuardar alGuardar_;
  std::string pluAbrir_, prefill_, pluGuardado_;
  std::int64_t id_ = 0;
  // One flag per checked box, cleared when its box is emptied or found free.
  bool pluDuplicado_ = false;
  bool barrasDuplicado_ = false;
  bool referenciaDuplicada_ = false;
  std::vector<std::int64_t> fotos_;
  std::size_t fotoActual_ = 0;
  common::FieldLabels etiquetas_{130};
};

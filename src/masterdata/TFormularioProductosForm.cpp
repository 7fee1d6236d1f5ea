/*
 * Product editor: one modal form that creates or edits a row of productos, then manages that
 * product's photos, QR image and associated codes or serials. abrir stores the mode and the
 * caller, shows the form and starts tActiva. The timer's first tick loads the combo lists, then
 * either the stored row (mostrar) or a blank form (limpiar), then codes, photos and QR through
 * cargarDetalles. Exit handlers check each code box as it is left and keep cost, margin and price
 * in step. Saving re-runs every check, writes through saveProduct and turns the form into an
 * editor of the stored row, whose PLU keys every detail action.
 */
#include "masterdata/TFormularioProductosForm.h"

#include <stdexcept>

#include "common/amount_box.h"
#include "common/choice_items.h"
#include "common/grid_table.h"
#include "common/input_errors.h"
#include "common/picture_upload.h"
#include "common/required_fields.h"
#include "common/session_context.h"
#include "db/error.h"
#include "masterdata/TComponentesForm.h"
#include "masterdata/TEscalasForm.h"
#include "masterdata/TFotoCaptureForm.h"
#include "masterdata/TListadoProductosForm.h"
#include "masterdata/ean13.h"
#include "masterdata/product_codes.h"
#include "masterdata/product_photos.h"

namespace {
constexpr const char* kPluTomado = "Ya existe un producto registrado con este código PLU. Verifique e intente de nuevo.";
constexpr const char* kBarrasTomado =
    "Ya existe un producto registrado con este código de barras. Verifique e intente de nuevo.";
constexpr const char* kReferenciaTomada =
    "Ya existe un producto registrado con esta referencia. Verifique e intente de nuevo.";
constexpr const char* kBarrasInvalido =
    "El código de barras debe tener 13 dígitos y terminar en su dígito de control EAN13.";
constexpr const char* kGuardeProducto = "Guarde primero los datos del producto.";
// Upload limit in bytes: 4u << 20 is 4 × 1,048,576 = 4,194,304, handed to the upload control in
// the constructor.
constexpr std::size_t kMaxFoto = 4u << 20;

// IVA choices are two text options followed by "1" to "20", 22 items in all; limpiar selects the
// default by its text "19".
std::vector<std::string> ivas() {
  std::vector<std::string> out{"Excluido", "Excento"};
  for (int i = 1; i <= 20; ++i) out.push_back(std::to_string(i));
  return out;
}

// Text that does not parse reads as 0, so callers that must refuse bad input run numerosValidos
// first.
double numero(const ui::Edit& e) { return common::parseAmount(e.text()).value_or(0); }
void ponerNumero(ui::Edit& e, double value) { e.setText(common::amountText(value)); }
// Index 0 is the "Seleccione" placeholder added in the constructor, so that entry and no selection
// (-1) both give an empty string.
std::string elegido(const ui::Combo& combo) { return combo.itemIndex() > 0 ? combo.text() : std::string(); }
// Empty optional codes are stored as NULL, so that their unique keys let many products go without.
db::Value opcional(const std::string& text) { return text.empty() ? db::Value() : db::Value(text); }
}  // namespace

// Only layout, fixed items and event wiring happen here; record data is loaded later by the timer
// tick that abrir starts.
TFormularioProductosForm::TFormularioProductosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Producto");
  setModal(true);
  layout();
  std::vector<std::string> tipos{"Seleccione"};
  for (const std::string& t : masterdata::productKinds()) tipos.push_back(t);
  cTipo.setItems(std::move(tipos));
  cIva.setItems(ivas());
  eId.setReadOnly(true);
  // Both flag boxes are read-only for the user: their values come from cTipoChange, by product
  // kind, or from the stored row.
  chMostrarPublico.setEnabled(false);
  chManejaStock.setEnabled(false);
  bUltimoPlu.setHint("Conocer el último código PLU");
  bCalcularEan.setHint("Calcular código de barras EAN13");
  kFoto.setCaption("FOTO: Esta imágen debe estar en formato BMP, JPG ó PNG de aproximadamente 380 x 240 pixeles.");
  bCargarFoto.setAccept(".bmp,.jpg,.jpeg,.png");
  bCargarFoto.setMaxBytes(kMaxFoto);
  gCodigos.setColumns({{.field = "Codigo", .title = "Código", .width = 260, .editor = ui::Editor::Text},
                       {.field = "Unico", .title = "Único", .width = 70, .editor = ui::Editor::Check},
                       {.field = "Entrada", .title = "Entrada", .width = 120},
                       {.field = "Salida", .title = "Salida", .width = 120}});
  // The Id key lets gCodigosCellEdit and bEliminarCodigoClick read the code row's Id through
  // value("Id").
  gCodigos.setKeyField("Id");
  tActiva.onTimer([this] { tActivaTimer(); });
  cTipo.onChange([this] { cTipoChange(); });
  ePlu.onExit([this] { ePluExit(); });
  eCodigoBarras.onExit([this] { eCodigoBarrasExit(); });
  eReferencia.onExit([this] { eReferenciaExit(); });
  eNombre.onExit([this] { eNombreExit(); });
  eDescripcion.onExit([this] { eDescripcionExit(); });
  // Observations share the description handler, which only checks that a name was typed.
  eObservaciones.onExit([this] { eDescripcionExit(); });
  eCosto.onExit([this] { eCostoExit(); });
  eMargenPublico.onExit([this] { eMargenExit(eMargenPublico, ePrecioPublico); });
  eMargenCredito.onExit([this] { eMargenExit(eMargenCredito, ePrecioCredito); });
  eMargenMayorista.onExit([this] { eMargenExit(eMargenMayorista, ePrecioMayorista); });
  ePrecioPublico.onExit([this] { ePrecioExit(ePrecioPublico, eMargenPublico); });
  ePrecioCredito.onExit([this] { ePrecioExit(ePrecioCredito, eMargenCredito); });
  // Leaving the last price box sends focus to the save button.
  ePrecioMayorista.onExit([this] {
    ePrecioExit(ePrecioMayorista, eMargenMayorista);
    bGuardar.focus();
  });
  bUltimoPlu.onClick([this] { bUltimoPluClick(); });
  bCalcularEan.onClick([this] { bCalcularEanClick(); });
  bCargarFoto.onUpload([this](const ui::UploadedFile& file) { bCargarFotoUpload(file); });
  // The index never drops below 0 or passes the last photo; at either end the same photo is simply
  // shown again.
  bFotoAnterior.onClick([this] {
    if (fotoActual_ > 0) --fotoActual_;
    mostrarFoto();
  });
  bFotoSiguiente.onClick([this] {
    if (fotoActual_ + 1 < fotos_.size()) ++fotoActual_;
    mostrarFoto();
  });
  bFotoEliminar.onClick([this] { bFotoEliminarClick(); });
  bCapturarFoto.onClick([this] { bCapturarFotoClick(); });
  bEscalas.onClick([this] { bEscalasClick(); });
  bComponer.onClick([this] { bComponerClick(); });
  bAgregarCodigo.onClick([this] { bAgregarCodigoClick(); });
  gCodigos.onCellEdit([this](const ui::CellEdit& e) { return gCodigosCellEdit(e); });
  bEliminarCodigo.onClick([this] { bEliminarCodigoClick(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bSalir.onClick([this] { close(); });
  // Esc closes like the exit button; F6 saves like the save button.
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
}

void TFormularioProductosForm::layout() {
  setBounds(-1, -1, 1180, 700);
  kTitulo.setBounds(8, 8, 500, 28);
  pcDatos.setBounds(8, 44, 1160, 560);
  // Two columns of data boxes on the general tab, labelled by etiquetas_; photo, QR and detail
  // buttons sit to their right, and the codes grid fills the second tab.
  common::placeColumn({&chActivo, &eId, &ePlu, &eCodigoBarras, &eReferencia, &eNombre, &cMarca, &cFabricante,
                       &cGrupo, &eDescripcion, &eObservaciones, &cTipo, &chMostrarPublico, &chManejaStock},
                      12, 280);
  common::placeColumn({&cIva, &eDescuento, &eIpoconsumo, &eCosto, &eMargenPublico, &ePrecioPublico, &eMargenCredito,
                       &ePrecioCredito, &eMargenMayorista, &ePrecioMayorista, &eStockMinimo, &eStockIdeal,
                       &eStockMaximo, &eCentroCosto},
                      470, 200);
  etiquetas_.place({{&eId, "Código interno"}, {&ePlu, "Código PLU"}, {&eCodigoBarras, "EAN 13"},
                    {&eReferencia, "Referencia"}, {&eNombre, "Nombre"}, {&cMarca, "Marca"},
                    {&cFabricante, "Fabricante"}, {&cGrupo, "Grupo"}, {&eDescripcion, "Descripción"},
                    {&eObservaciones, "Observaciones"}, {&cTipo, "Tipo"}, {&cIva, "IVA"},
                    {&eDescuento, "Descuento %"}, {&eIpoconsumo, "Imp. consumo"}, {&eCosto, "Precio costo"},
                    {&eMargenPublico, "Margen público %"}, {&ePrecioPublico, "Precio público"},
                    {&eMargenCredito, "Margen crédito %"}, {&ePrecioCredito, "Precio crédito"},
                    {&eMargenMayorista, "Margen mayorista %"}, {&ePrecioMayorista, "Precio mayorísta"},
                    {&eStockMinimo, "Stock mínimo"}, {&eStockIdeal, "Stock ideal"}, {&eStockMaximo, "Stock máximo"},
                    {&eCentroCosto, "Centro de costo"}});
  bUltimoPlu.setBounds(428, 80, 32, 28);
  bCalcularEan.setBounds(428, 114, 32, 28);
  iFoto.setBounds(820, 12, 320, 200);
  iFoto.setStretch(true);
  bFotoAnterior.setBounds(820, 218, 40, 30);
  bFotoSiguiente.setBounds(864, 218, 40, 30);
  bFotoEliminar.setBounds(908, 218, 110, 30);
  bCargarFoto.setBounds(820, 254, 150, 30);
  bCapturarFoto.setBounds(976, 254, 150, 30);
  kFoto.setBounds(820, 290, 320, 48);
  iQr.setBounds(820, 340, 110, 110);
  iQr.setStretch(true);
  bEscalas.setBounds(820, 458, 320, 30);
  bComponer.setBounds(820, 494, 320, 30);
  kCodigos1.setBounds(12, 12, 700, 20);
  kCodigos2.setBounds(12, 32, 700, 20);
  gCodigos.setBounds(12, 60, 700, 380);
  eNuevoCodigo.setBounds(12, 450, 260, 28);
  eNuevoCodigo.setPlaceholder("Nuevo código o serial");
  chNuevoUnico.setBounds(280, 450, 180, 28);
  bAgregarCodigo.setBounds(468, 450, 120, 30);
  bEliminarCodigo.setBounds(592, 450, 120, 30);
  bGuardar.setBounds(8, 612, 180, 36);
  bSalir.setBounds(196, 612, 180, 36);
}

// Only state and captions are set here; the record itself loads on the timer tick, after the form
// is shown.
void TFormularioProductosForm::abrir(Modo modo, std::string plu, Opener opener, std::string prefill,
                                     AlGuardar alGuardar) {
  modo_ = modo;
  opener_ = opener;
  pluAbrir_ = std::move(plu);
  prefill_ = std::move(prefill);
  alGuardar_ = std::move(alGuardar);
  // Results of an earlier record's duplicate checks must not carry over to this one.
  pluDuplicado_ = barrasDuplicado_ = referenciaDuplicada_ = false;
  kTitulo.setCaption(modo == Modo::Creando ? "Crear nuevo producto" : "Editar producto");
  // The last-PLU button is offered only while creating; guardar disables it again once the product
  // exists.
  bUltimoPlu.setEnabled(modo == Modo::Creando);
  pcDatos.setActive(tsGeneral);
  show();
  tActiva.setEnabled(true);
}

void TFormularioProductosForm::tActivaTimer() {
  // Disabled first so the load runs once per abrir.
  tActiva.setEnabled(false);
  cargarListas();
  if (modo_ == Modo::Editando) {
    auto row = common::context(session()).company()->query("SELECT * FROM productos WHERE Plu = :Variable")
                   .bind("Variable", pluAbrir_)
                   .optional();
    // The product may have been deleted since the caller listed it: report and close instead of
    // showing an empty editor.
    if (!row) {
      ui::error(*this, "El producto " + pluAbrir_ + " ya no existe.");
      return close();
    }
    mostrar(*row);
  } else {
    limpiar();
    // A product created from a document or entry form starts as "Producto terminado" with the code
    // the caller could not find as its PLU.
    if (opener_ != Opener::Listado) {
      cTipo.setText("Producto terminado");
      // Called directly so the two flag boxes follow the preset kind.
      cTipoChange();
      ePlu.setText(prefill_);
      eNombre.focus();
    }
  }
  // Runs in both modes; while creating, pluGuardado_ is empty, so no photos are listed and the QR
  // stays blank.
  cargarDetalles();
}

// Brand, maker and group offer every distinct value already stored in productos, blanks skipped;
// the column names are fixed literals joined into the SQL.
void TFormularioProductosForm::cargarListas() {
  db::Lease c = common::context(session()).company();
  for (auto [combo, column] : {std::pair{&cMarca, "Marca"}, {&cFabricante, "Fabricante"}, {&cGrupo, "Grupo"}}) {
    combo->setItems(common::columnItems(
        c->query(std::string("SELECT ") + column + " AS Valor FROM productos GROUP BY " + column), {},
        common::Blanks::Skip));
  }
}

void TFormularioProductosForm::limpiar() {
  // id_ 0 and an empty pluGuardado_ mark the product as not yet saved; guardado() and the detail
  // buttons test this.
  id_ = 0;
  pluGuardado_.clear();
  for (ui::Edit* e : {&eId, &ePlu, &eCodigoBarras, &eReferencia, &eNombre, &eDescripcion, &eObservaciones,
                      &eCentroCosto})
    e->clear();
  for (ui::Edit* e : {&eDescuento, &eIpoconsumo, &eCosto, &eMargenPublico, &ePrecioPublico, &eMargenCredito,
                      &ePrecioCredito, &eMargenMayorista, &ePrecioMayorista, &eStockMinimo, &eStockIdeal,
                      &eStockMaximo})
    ponerNumero(*e, 0);
  for (ui::Combo* c : {&cMarca, &cFabricante, &cGrupo}) c->setText({});
  cTipo.setItemIndex(0);
  cIva.setText("19");
  chActivo.setChecked(true);
  chMostrarPublico.setChecked(false);
  chManejaStock.setChecked(false);
  // mostrar may have locked the PLU for an earlier record, so a new one starts editable.
  ePlu.setReadOnly(false);
}

void TFormularioProductosForm::mostrar(const db::Row& row) {
  id_ = row.integer("Id");
  // pluGuardado_ comes from the stored row, not the box, so photos and codes stay tied to the
  // saved PLU while the box is being edited.
  pluGuardado_ = row.text("Plu");
  chActivo.setChecked(row.integer("Activo") != 0);
  eId.setText(std::to_string(id_));
  for (auto [edit, column] :
       {std::pair{&ePlu, "Plu"}, {&eCodigoBarras, "CodigoBarras"}, {&eReferencia, "Referencia"}, {&eNombre, "Nombre"},
        {&eDescripcion, "Descripcion"}, {&eObservaciones, "Observaciones"}, {&eCentroCosto, "CentroCosto"}})
    edit->setText(row.text(column));
  for (auto [edit, column] :
       {std::pair{&eDescuento, "Descuento"}, {&eIpoconsumo, "Ipoconsumo"}, {&eCosto, "Costo"},
        {&eMargenPublico, "MargenPublico"}, {&ePrecioPublico, "PrecioPublico"}, {&eMargenCredito, "MargenCredito"},
        {&ePrecioCredito, "PrecioCredito"}, {&eMargenMayorista, "MargenMayorista"},
        {&ePrecioMayorista, "PrecioMayorista"}, {&eStockMinimo, "StockMinimo"}, {&eStockIdeal, "StockIdeal"},
        {&eStockMaximo, "StockMaximo"}})
    ponerNumero(*edit, row.number(column));
  cMarca.setText(row.text("Marca"));
  cFabricante.setText(row.text("Fabricante"));
  cGrupo.setText(row.text("Grupo"));
  cTipo.setText(row.text("Tipo"));
  // A stored kind missing from the list leaves no index; the placeholder is selected, which save
  // then refuses as missing.
  if (cTipo.itemIndex() < 0) cTipo.setItemIndex(0);
  cIva.setText(row.text("Iva"));
  chMostrarPublico.setChecked(row.integer("MostrarPublico") == 1);
  chManejaStock.setChecked(row.integer("ManejaStock") == 1);
  // Every other table names the product by its PLU: once one does, the PLU stays.
  ePlu.setReadOnly(masterdata::pluReferenced(*common::context(session()).company(), pluGuardado_));
}

void TFormularioProductosForm::cargarDetalles() {
  cargarCodigos();
  cargarFotos(false);
  mostrarQr();
}

// A kind with no flags, the placeholder included, unchecks both boxes.
void TFormularioProductosForm::cTipoChange() {
  auto flags = masterdata::kindFlags(cTipo.text());
  chMostrarPublico.setChecked(flags && flags->mostrarPublico == 1);
  chManejaStock.setChecked(flags && flags->manejaStock == 1);
}

// Empty counts as free. The result is kept in the flag as well as returned; id_, 0 while creating,
// goes along with the value.
bool TFormularioProductosForm::pluDuplicado() {
  pluDuplicado_ = !ePlu.text().empty() &&
                  masterdata::productValueTaken(*common::context(session()).company(), "Plu", ePlu.text(), id_);
  return pluDuplicado_;
}

bool TFormularioProductosForm::barrasDuplicado() {
  barrasDuplicado_ = !eCodigoBarras.text().empty() &&
                     masterdata::productValueTaken(*common::context(session()).company(), "CodigoBarras",
                                                   eCodigoBarras.text(), id_);
  return barrasDuplicado_;
}

bool TFormularioProductosForm::referenciaDuplicada() {
  referenciaDuplicada_ = !eReferencia.text().empty() &&
                         masterdata::productValueTaken(*common::context(session()).company(), "Referencia",
                                                       eReferencia.text(), id_);
  return referenciaDuplicada_;
}

void TFormularioProductosForm::ePluExit() {
  // A PLU locked by mostrar or verificarDuplicados is neither required nor checked here.
  if (ePlu.readOnly()) return;
  if (ePlu.text().empty()) {
    pluDuplicado_ = false;
    ui::error(*this, "No ha digitado el código PLU.");
    return ePlu.focus();
  }
  if (!pluDuplicado()) return;
  ui::error(*this, kPluTomado);
  // A taken PLU is wiped so the user must type another.
  ePlu.clear();
  ePlu.focus();
}

void TFormularioProductosForm::eCodigoBarrasExit() {
  // An empty bar code is allowed and clears its flag; campos stores it as NULL.
  if (eCodigoBarras.text().empty()) {
    barrasDuplicado_ = false;
    return;
  }
  // An invalid code keeps its text so it can be corrected, unlike a taken one, which is wiped.
  if (!masterdata::validEan13(eCodigoBarras.text())) {
    ui::error(*this, kBarrasInvalido);
    return eCodigoBarras.focus();
  }
  // A valid, free code redraws the QR, which depends on it.
  if (!barrasDuplicado()) return mostrarQr();
  ui::error(*this, kBarrasTomado);
  eCodigoBarras.clear();
  eCodigoBarras.focus();
}

void TFormularioProductosForm::eReferenciaExit() {
  // An empty reference counts as free inside referenciaDuplicada, so this only fires for a real
  // clash.
  if (!referenciaDuplicada()) return;
  ui::error(*this, kReferenciaTomada);
  eReferencia.clear();
  ePlu.focus();
}

// Leaving the name box repeats the reference check.
void TFormularioProductosForm::eNombreExit() { eReferenciaExit(); }

void TFormularioProductosForm::eDescripcionExit() {
  if (eNombre.text().empty()) ui::error(*this, "No ha digitado el nombre de este producto.");
}

void TFormularioProductosForm::eCostoExit() {
  // Every numeric box must parse before any is recomputed, so no price is built from a silently
  // zeroed value.
  if (!numerosValidos()) return;
  double costo = numero(eCosto);
  ponerNumero(eCosto, costo);
  // Each of the three prices is recomputed from the new cost and its own margin.
  for (auto [margen, precio] : {std::pair{&eMargenPublico, &ePrecioPublico}, {&eMargenCredito, &ePrecioCredito},
                                {&eMargenMayorista, &ePrecioMayorista}})
    ponerNumero(*precio, masterdata::priceFromMargin(costo, numero(*margen)));
}

void TFormularioProductosForm::eMargenExit(ui::Edit& margen, ui::Edit& precio) {
  if (!numerosValidos()) return;
  ponerNumero(margen, numero(margen));
  // Only the price paired with this margin changes; the other two keep theirs.
  ponerNumero(precio, masterdata::priceFromMargin(numero(eCosto), numero(margen)));
}

// Over a zero cost the margin has no value: it keeps what it had.
void TFormularioProductosForm::ePrecioExit(ui::Edit& precio, ui::Edit& margen) {
  if (!numerosValidos()) return;
  ponerNumero(precio, numero(precio));
  // When marginFromPrice returns no value, the margin box is left as it was.
  if (auto m = masterdata::marginFromPrice(numero(eCosto), numero(precio))) ponerNumero(margen, *m);
}

bool TFormularioProductosForm::numerosValidos() {
  // Boxes are checked in this fixed order and the first one that fails parseAmount is named and
  // focused; for example "abc" in the cost box gives the message with "abc" and focus on eCosto.
  for (ui::Edit* e : {&eDescuento, &eIpoconsumo, &eCosto, &eMargenPublico, &ePrecioPublico, &eMargenCredito,
                      &ePrecioCredito, &eMargenMayorista, &ePrecioMayorista, &eStockMinimo, &eStockIdeal,
                      &eStockMaximo})
    if (!common::parseAmount(e->text())) {
      ui::error(*this, "El valor \"" + e->text() + "\" no es un número válido.");
      e->focus();
      return false;
    }
  return true;
}

// Loads the PLU of the row with the highest Id into the box as a hint; an empty table leaves the
// box as it was.
void TFormularioProductosForm::bUltimoPluClick() {
  auto last = common::context(session()).company()->query("SELECT Plu FROM productos ORDER BY Id DESC LIMIT 1")
                  .optional();
  if (last) ePlu.setText(last->text("Plu"));
  ePlu.focus();
}

void TFormularioProductosForm::bCalcularEanClick() {
  // ean13ForPlu throws invalid_argument for a PLU it cannot turn into a code; its text is shown as
  // a message and the bar code box is left untouched.
  try {
    eCodigoBarras.setText(masterdata::ean13ForPlu(ePlu.text()));
  } catch (const std::invalid_argument& e) {
    return ui::message(*this, e.what());
  }
  // A taken code is reported but stays in the box, to be caught again by the exit handler or at
  // save.
  if (barrasDuplicado()) return ui::error(*this, kBarrasTomado);
  mostrarQr();
}

// The QR image follows the bar code of the saved product; it is drawn here, never fetched.
void TFormularioProductosForm::mostrarQr() {
  iQr.clear();
  // No QR until the product is saved and the box holds a valid EAN13.
  if (pluGuardado_.empty() || !masterdata::validEan13(eCodigoBarras.text())) return;
  iQr.setPicture(masterdata::productQrFor(*common::context(session()).company(), pluGuardado_,
                                          eCodigoBarras.text()));
}

void TFormularioProductosForm::bGuardarClick() {
  // Order matters: required fields first, then numbers, then uniqueness, so the database sees only
  // complete, parsed data.
  if (common::reportMissing(*this, {{&cTipo, cTipo.itemIndex() <= 0, "Tipo es obligatorio."},
                                    {&ePlu, ePlu.text().empty(), "Código PLU es obligatorio."},
                                    {&eNombre, eNombre.text().empty(), "El nombre es obligatorio."}}))
    return;
  if (!numerosValidos() || verificarDuplicados()) return;
  try {
    guardar();
  } catch (const db::Error& e) {
    // Too-long text and duplicate keys get their own messages; any other database error is
    // rethrown.
    if (auto text = common::tooLong(e)) return ui::error(*this, *text);
    if (!db::isDuplicateKey(e)) throw;
    return ui::error(*this, "Ya existe un producto registrado con estos datos, Verifique e intente de nuevo.");
  }
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  // Opened from the list, the editor refreshes the list if it is open and stays open on the saved
  // product; other openers get the PLU through the callback and the editor closes.
  if (opener_ == Opener::Listado) {
    if (auto* lista = dynamic_cast<TListadoProductosForm*>(session().findForm("TListadoProductosForm")))
      lista->actualizar();
    return;
  }
  if (alGuardar_) alGuardar_(pluGuardado_);
  close();
}

// Every check runs again: another session may have taken a code since its box was left.
bool TFormularioProductosForm::verificarDuplicados() {
  // An invalid bar code is refused before any uniqueness query.
  if (!eCodigoBarras.text().empty() && !masterdata::validEan13(eCodigoBarras.text())) {
    ui::error(*this, kBarrasInvalido);
    eCodigoBarras.focus();
    return true;
  }
  // Three separate calls, not a short-circuited expression, so every flag is refreshed even when
  // the first finds a clash.
  bool plu = pluDuplicado(), barras = barrasDuplicado(), referencia = referenciaDuplicada();
  if (plu || barras || referencia) {
    ui::error(*this, "Ya existe un producto registrado con estos datos, Verifique e intente de nuevo.");
    // The PLU turns red on a clash; the colour is reset only when a later check passes.
    ePlu.setFontColor("#c00000");
    ePlu.focus();
    return true;
  }
  // A referenced PLU cannot be changed: the stored value is put back and the box locked.
  if (modo_ == Modo::Editando && ePlu.text() != pluGuardado_ &&
      masterdata::pluReferenced(*common::context(session()).company(), pluGuardado_)) {
    ui::error(*this, "El código PLU " + pluGuardado_ + " ya está en uso y no se puede cambiar.");
    ePlu.setText(pluGuardado_);
    ePlu.setReadOnly(true);
    return true;
  }
  ePlu.setFontColor({});
  return false;
}

// Optional codes go as NULL through opcional; the Tipo placeholder becomes an empty string.
masterdata::ProductFields TFormularioProductosForm::campos() const {
  masterdata::ProductFields fields = {
      {"Activo", chActivo.checked()},           {"Plu", ePlu.text()},
      {"CodigoBarras", opcional(eCodigoBarras.text())}, {"Referencia", opcional(eReferencia.text())},
      {"Nombre", eNombre.text()},               {"Marca", cMarca.text()},
      {"Fabricante", cFabricante.text()},       {"Descripcion", eDescripcion.text()},
      {"Tipo", elegido(cTipo)},                 {"Grupo", cGrupo.text()},
      {"Observaciones", eObservaciones.text()}, {"Iva", cIva.text()},
      {"MostrarPublico", chMostrarPublico.checked()}, {"ManejaStock", chManejaStock.checked()},
      {"CentroCosto", eCentroCosto.text()}};
  for (auto [edit, column] :
       {std::pair{&eDescuento, "Descuento"}, {&eIpoconsumo, "Ipoconsumo"}, {&eCosto, "Costo"},
        {&eMargenPublico, "MargenPublico"}, {&ePrecioPublico, "PrecioPublico"}, {&eMargenCredito, "MargenCredito"},
        {&ePrecioCredito, "PrecioCredito"}, {&eMargenMayorista, "MargenMayorista"},
        {&ePrecioMayorista, "PrecioMayorista"}, {&eStockMinimo, "StockMinimo"}, {&eStockIdeal, "StockIdeal"},
        {&eStockMaximo, "StockMaximo"}})
    fields.emplace_back(column, numero(*edit));
  return fields;
}

// After the first save the editor goes on with the stored product, so that its codes and
// photos can be added.
void TFormularioProductosForm::guardar() {
  auto& ctx = common::context(session());
  // id 0 while creating; saveProduct returns the row's id, which later saves reuse.
  id_ = masterdata::saveProduct(ctx, modo_ == Modo::Creando ? 0 : id_, campos());
  modo_ = Modo::Editando;
  pluAbrir_ = ePlu.text();
  kTitulo.setCaption("Editar producto");
  bUltimoPlu.setEnabled(false);
  // Reading the row back sets pluGuardado_, the field values and the PLU lock from what was
  // actually stored.
  mostrar(ctx.company()->query("SELECT * FROM productos WHERE Id = :Id").bind("Id", id_).one());
  mostrarQr();
}

// True once a PLU has been saved; otherwise tells the user to save first.
bool TFormularioProductosForm::guardado() {
  if (!pluGuardado_.empty()) return true;
  ui::error(*this, kGuardeProducto);
  return false;
}

void TFormularioProductosForm::cargarFotos(bool ultima) {
  fotos_ = pluGuardado_.empty() ? std::vector<std::int64_t>{}
                                : masterdata::productPhotoIds(*common::context(session()).company(), pluGuardado_);
  // ultima selects the last photo, otherwise the first: with three photos, true gives index 2 and
  // false gives 0.
  fotoActual_ = ultima && !fotos_.empty() ? fotos_.size() - 1 : 0;
  mostrarFoto();
}

void TFormularioProductosForm::mostrarFoto() {
  iFoto.clear();
  // Delete is enabled only while a photo is listed.
  bFotoEliminar.setEnabled(!fotos_.empty());
  if (fotos_.empty()) return;
  auto bytes = masterdata::productPhoto(*common::context(session()).company(), pluGuardado_, fotos_[fotoActual_]);
  // When productPhoto returns nothing the image stays cleared.
  if (bytes) iFoto.setPicture(*bytes);
}

void TFormularioProductosForm::bCargarFotoUpload(const ui::UploadedFile& file) {
  if (!guardado()) return;
  // A non-empty text from pictureRefusal rejects the file and is shown as the error.
  if (auto refusal = common::pictureRefusal(file.bytes); !refusal.empty()) return ui::error(*this, refusal);
  masterdata::addProductPhoto(*common::context(session()).company(), pluGuardado_, file.bytes);
  // Reloads and jumps to the last photo in the list.
  cargarFotos(true);
}

void TFormularioProductosForm::bFotoEliminarClick() {
  if (fotos_.empty()) return;
  // The id is taken before the confirmation, so the photo deleted is the one on screen when the
  // question was asked.
  std::int64_t id = fotos_[fotoActual_];
  ui::confirm(*this, "Desea eliminar esta foto del producto?", [this, id] {
    masterdata::deleteProductPhoto(*common::context(session()).company(), pluGuardado_, id);
    cargarFotos(false);
  });
}

void TFormularioProductosForm::bCapturarFotoClick() {
  // An empty PLU box gets its own message before the saved check.
  if (ePlu.text().empty()) return ui::error(*this, "Ingresa primero el código PLU");
  if (!guardado()) return;
  session().form<TFotoCaptureForm>().abrir(pluGuardado_);
}

// Both windows work on the stored product row: a product being created is saved first.
void TFormularioProductosForm::bEscalasClick() {
  if (guardado()) session().form<TEscalasForm>().abrir(pluGuardado_);
}

// The box follows the cost the components give, so that saving the product keeps it.
void TFormularioProductosForm::bComponerClick() {
  if (!guardado()) return;
  // The callback only writes the box; nothing is stored until the product is saved.
  session().form<TComponentesForm>().abrir(pluGuardado_, [this](double costo) { ponerNumero(eCosto, costo); });
}

void TFormularioProductosForm::cargarCodigos() {
  db::Table codes = masterdata::productCodes(*common::context(session()).company(), pluGuardado_);
  // Keep::Position keeps the grid's place across reloads after each add, edit or delete.
  gCodigos.setSource(common::gridTable(codes), ui::Keep::Position);
}

void TFormularioProductosForm::bAgregarCodigoClick() {
  if (ePlu.text().empty())
    return ui::error(*this, "Digite primero el código PLU de este producto para poder ingresar códigos asociados!");
  if (!guardado()) return;
  // A non-empty text from addProductCode is its refusal and is shown as is; on success the input
  // is reset and the grid reloaded.
  std::string refusal = masterdata::addProductCode(*common::context(session()).company(), pluGuardado_,
                                                   eNuevoCodigo.text(), chNuevoUnico.checked());
  if (!refusal.empty()) return ui::error(*this, refusal);
  eNuevoCodigo.clear();
  chNuevoUnico.setChecked(false);
  cargarCodigos();
}

bool TFormularioProductosForm::gCodigosCellEdit(const ui::CellEdit& e) {
  // The edited row is made current so value("Id") reads that row's Id.
  gCodigos.setRow(static_cast<int>(e.row));
  std::int64_t id = std::get<std::int64_t>(gCodigos.value("Id"));
  std::string refusal =
      masterdata::updateProductCode(*common::context(session()).company(), pluGuardado_, id, e.field, e.text);
  // Returns false on a refusal and true after a reload, and that value goes back to the grid's
  // cell-edit hook.
  if (!refusal.empty()) {
    ui::error(*this, refusal);
    return false;
  }
  cargarCodigos();
  return true;
}

void TFormularioProductosForm::bEliminarCodigoClick() {
  // Nothing happens without a selected row; the id and code text are read before the confirmation
  // is shown.
  if (gCodigos.row() < 0) return;
  std::int64_t id = std::get<std::int64_t>(gCodigos.value("Id"));
  ui::confirm(*this, "Desea eliminar el código " + gCodigos.text("Codigo") + "?", [this, id] {
    std::string refusal = masterdata::deleteProductCode(*common::context(session()).company(), pluGuardado_, id);
    if (!refusal.empty()) return ui::error(*this, refusal);
    cargarCodigos();
  });
}

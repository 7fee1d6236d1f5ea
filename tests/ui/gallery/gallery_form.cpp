/*
 * Builds the two forms of the gallery used by the toolkit tests. The modal dialog refuses to close
 * until its checkbox is checked and counts the firings of a timer that disables itself. The main
 * form's constructor lays out and fills its controls and connects their events to handlers,
 * several of which append to log so tests can see the order of arrival. A one-shot timer generates
 * 100000 rows into the shared table datos, which the grid shows and which the delete-key and
 * cell-edit handlers change in place. start shows the main form when a session begins.
 */
#include "gallery_form.h"

#include <fmt/format.h>

namespace gallery {

using namespace std::chrono_literals;

TGalleryDialogForm::TGalleryDialogForm(ui::Session& session) : ui::Form(session) {
  setCaption("Diálogo");
  setModal(true);
  setBounds(-1, -1, 320, 160);
  chkPermitir.setBounds(16, 16, 200, 24);
  eDialogo.setBounds(16, 56, 200, 24);
  // The handler disables its own timer first, so each enable yields exactly one tick, which ticks
  // counts.
  tDialogo.onTimer([this] {
    tDialogo.setEnabled(false);
    ++ticks;
  });
  // When the box is clear the close is refused and the error is posted in the same call, so a
  // refused Esc leaves a message.
  onCloseQuery([this] {
    if (!chkPermitir.checked()) ui::error(*this, "Marque Permitir cerrar.");
    return chkPermitir.checked();
  });
}

// Row i (0-based) gets Codigo i+1, Nombre "Producto " plus (i*7919 mod count) padded to six
// digits, Precio (i*37 mod 10000)*1.5, and Activo i mod 2. For count 100000 and i 99999, 3699963
// mod 10000 is 9963, times 1.5 gives 14944.5. With count 0 the loop never runs and no modulo by
// zero happens.
std::shared_ptr<ui::Table> makeRows(std::size_t count) {
  std::vector<ui::Row> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    rows.push_back({static_cast<std::int64_t>(i + 1), fmt::format("Producto {:06}", (i * 7919) % count),
                    static_cast<double>((i * 37) % 10000) * 1.5, static_cast<std::int64_t>(i % 2)});
  return std::make_shared<ui::Table>(std::vector<std::string>{"Codigo", "Nombre", "Precio", "Activo"},
                                     std::move(rows));
}

TGalleryForm::TGalleryForm(ui::Session& session) : ui::Form(session) {
  setMainWindow();
  setCaption("Galería");
  layout();
  cEstado.setItems({"Registrada", "Anulada"});
  cCiudad.setItems({"ABEJORRAL - Antioquia", "BOGOTA - Bogota D. C.", "ZONA BANANERA - Magdalena"});
  lPermisos.setItems({"Crear", "Editar", "Eliminar"});
  eClave.setPassword(true);
  // Upper-casing is applied to the text the exit handler reads, as the events test shows with
  // "ab1" arriving as "AB1".
  eCodigo.setUpperCase(true);
  bPreguntar.setBusyText("Preguntando...");
  iLogo.setUrl("/StartImages/Logo Color.png");
  iLogo.setHint("Logo");
  uArchivo.setMaxBytes(1024);
  // The button posts event "saludo" with texto "hola" to the parent page, which the handler
  // registered below for fHtml receives.
  fHtml.setHtml("<button onclick=\"parent.postMessage({event:'saludo',params:{texto:'hola'}},'*')\">"
                "Saludar</button>");
  gDatos.setColumns({{.field = "Codigo", .title = "Código", .width = 90, .align = ui::Align::Right},
                     {.field = "Nombre", .title = "Nombre", .width = 220, .editor = ui::Editor::Text},
                     {.field = "Precio", .title = "Precio", .width = 140, .align = ui::Align::Right,
                      .format = "$#,##0.00"},
                     {.field = "Activo", .title = "Activo", .width = 70, .editor = ui::Editor::Check}});
  // The grid tests show the current row following its Codigo value through sorts and deletes.
  gDatos.setKeyField("Codigo");

  eNombre.onExit([this] { eNombreExit(); });
  eCodigo.onExit([this] { log.push_back("eCodigo.exit:" + eCodigo.text()); });
  kVerClave.onClick([this] { eClave.setPassword(!eClave.password()); });
  cEstado.onChange([this] { kEco.setCaption("Estado: " + cEstado.text()); });
  bPreguntar.onClick([this] { bPreguntarClick(); });
  bMensajes.onClick([this] {
    ui::info(*this, "primero");
    ui::error(*this, "segundo");
  });
  // form<TGalleryDialogForm>() hands back the same dialog each time, so reopening it keeps its
  // control state.
  bDialogo.onClick([this] { this->session().form<TGalleryDialogForm>().show(); });
  bDescargar.onClick([this] {
    this->session().download({"text/plain", {}, std::make_shared<const std::string>("hola"), "saludo.txt"});
  });
  bCookie.onClick([this] { this->session().setCookie("vGaleria", eNombre.text(), 30); });
  bReiniciar.onClick([this] { this->session().restart(); });
  bTerminar.onClick([this] { this->session().terminate(); });
  bFallar.onClick([] { throw std::runtime_error("falla de prueba"); });
  iLogo.onClick([this] { log.push_back("iLogo.click"); });
  uArchivo.onUpload([this](const ui::UploadedFile& f) {
    kEco.setCaption(fmt::format("Recibido: {} ({} bytes)", f.name, f.bytes.size()));
  });
  fVisor.onLoad([this] { log.push_back("fVisor.load"); });
  fHtml.onEvent("saludo", [this](const ui::Params& p) { kEco.setCaption("Saludo: " + p.at("texto")); });
  tCargar.onTimer([this] { tCargarTimer(); });
  tReloj.onTimer([this] { log.push_back("tReloj"); });
  gDatos.onClick([this] { kFila.setCaption("Fila: " + gDatos.text("Codigo")); });
  gDatos.onDoubleClick([this] { kEco.setCaption("Abrir: " + gDatos.text("Nombre")); });
  gDatos.onKey(ui::Key::Delete, [this] {
    // A negative row means the grid has no current row, and nothing is erased. Otherwise the row
    // at the current index leaves the table and reload refreshes the view, so deleting index 10
    // (Codigo 11) makes Codigo 12 current at index 10.
    if (gDatos.row() < 0) return;
    datos->erase(static_cast<std::size_t>(gDatos.row()));
    gDatos.reload();
  });
  // Returning false refuses the edit, and the row keeps its old value.
  gDatos.onCellEdit([this](const ui::CellEdit& e) { return gDatosEdit(e); });
  onKey(ui::Key::F6, [this] { ui::message(*this, "F6"); });
}

void TGalleryForm::layout() {
  kEco.setBounds(16, 8, 600, 24);
  eNombre.setBounds(16, 40, 200, 24);
  eCodigo.setBounds(232, 40, 120, 24);
  eClave.setBounds(368, 40, 140, 24);
  kVerClave.setBounds(520, 44, 80, 20);
  mNotas.setBounds(16, 72, 300, 60);
  cEstado.setBounds(332, 72, 160, 24);
  cCiudad.setBounds(508, 72, 220, 24);
  lPermisos.setBounds(332, 104, 160, 70);
  dFecha.setBounds(508, 104, 140, 24);
  gOpciones.setBounds(16, 180, 760, 70);
  iLogo.setBounds(800, 8, 165, 52);
  iLogo.setStretch(true);
  uArchivo.setBounds(800, 70, 165, 28);
  pcDatos.setBounds(16, 260, 950, 420);
  gDatos.setBounds(8, 8, 620, 360);
  kFila.setBounds(640, 8, 200, 24);
  fVisor.setBounds(8, 8, 420, 360);
  fHtml.setBounds(440, 8, 420, 360);
}

void TGalleryForm::eNombreExit() {
  // The log entry comes first, so even a failed exit is recorded.
  log.push_back("eNombre.exit:" + eNombre.text());
  if (eNombre.text().empty()) {
    // An empty name turns the box red, posts the error and pulls the focus back, and kEco is left
    // as it was.
    eNombre.setFontColor("#c00000");
    ui::error(*this, "Escriba un nombre.");
    eNombre.focus();
    return;
  }
  // An empty color value resets the box to its default font color once a name is present.
  eNombre.setFontColor({});
  kEco.setCaption("Hola, " + eNombre.text());
}

void TGalleryForm::bPreguntarClick() {
  log.push_back("bPreguntar.click");
  // The first callback runs on Yes and the second on No. Each writes its own answer into kEco.
  ui::confirm(
      *this, "¿Continuar?", [this] { kEco.setCaption("Respuesta: Sí"); },
      [this] { kEco.setCaption("Respuesta: No"); });
}

void TGalleryForm::tCargarTimer() {
  // The timer disables itself before loading, so the 100000 rows are built only once. datos keeps
  // the table that the grid is given, so later deletes and edits change the same rows.
  tCargar.setEnabled(false);
  log.push_back("tCargar");
  datos = makeRows(100000);
  gDatos.setSource(datos);
}

bool TGalleryForm::gDatosEdit(const ui::CellEdit& edit) {
  // A blank Nombre is refused with an error.
  if (edit.field == "Nombre" && edit.text.empty()) {
    ui::error(*this, "El nombre no puede quedar vacío.");
    return false;
  }
  // Activo is stored as the integer 1 only for the text "1" and as 0 for any other text. Other
  // fields are stored as the typed text.
  if (edit.field == "Activo")
    datos->set(edit.row, edit.field, static_cast<std::int64_t>(edit.text == "1"));
  else
    datos->set(edit.row, edit.field, edit.text);
  return true;
}

void start(ui::Session& session) { session.form<TGalleryForm>().show(); }

}  // namespace gallery

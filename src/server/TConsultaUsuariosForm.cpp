/*
 * Modal user picker. abrir stores the opener's callback and starts the timer, which lists up to
 * 100 users. A search matches identification and name together. Every way out closes the form and
 * hands the selected row's identification to the callback.
 */
#include "server/TConsultaUsuariosForm.h"

#include "common/grid_table.h"
#include "common/like_pattern.h"
#include "common/session_context.h"

TConsultaUsuariosForm::TConsultaUsuariosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Consulta de usuarios");
  setModal(true);
  setBounds(-1, -1, 640, 480);
  eBuscar.setBounds(16, 12, 460, 28);
  bBuscar.setBounds(486, 12, 138, 28);
  gUsuarios.setBounds(16, 48, 608, 360);
  bSalir.setBounds(16, 420, 608, 32);
  gUsuarios.setColumns({{.field = "NumeroIdentificacion", .title = "Identificación", .width = 150},
                        {.field = "Nombre", .title = "Nombre", .width = 280},
                        {.field = "Cargo", .title = "Cargo", .width = 150}});
  gUsuarios.setKeyField("NumeroIdentificacion");
  tCargar.onTimer([this] {
    tCargar.setEnabled(false);
    // Leaves out users whose Id is 0 or below, and shows the first 100 by name.
    mostrar("SELECT * FROM usuarios WHERE Id > 0 ORDER BY Nombre ASC LIMIT 100", {});
    eBuscar.focus();
  });
  bBuscar.onClick([this] {
    // A single LIKE over identification and name joined, so one pattern searches both columns.
    mostrar("SELECT * FROM usuarios WHERE CONCAT(NumeroIdentificacion, Nombre) LIKE :Variable ORDER BY Nombre ASC",
            common::containsPattern(eBuscar.text()));
  });
  gUsuarios.onDoubleClick([this] { salir(); });
  bSalir.onClick([this] { salir(); });
  onKey(ui::Key::Esc, [this] { salir(); });
}

void TConsultaUsuariosForm::abrir(Eleccion alElegir) {
  alElegir_ = std::move(alElegir);
  eBuscar.clear();
  tCargar.setEnabled(true);
  show();
}

void TConsultaUsuariosForm::mostrar(const std::string& sql, const std::string& patron) {
  db::Lease c = common::context(session()).company();
  db::Query q = c->query(sql);
  // Only a non-empty pattern is bound. The opening query passes an empty one because it has no
  // :Variable.
  if (!patron.empty()) q.bind("Variable", patron);
  gUsuarios.setSource(common::gridTable(q.table()));
}

// Leaving by any way hands the current row to the opener.
void TConsultaUsuariosForm::salir() {
  // The form closes before the callback runs. Nothing is handed back without a selected row or a
  // callback.
  close();
  if (gUsuarios.row() >= 0 && alElegir_) alElegir_(gUsuarios.text("NumeroIdentificacion"));
}

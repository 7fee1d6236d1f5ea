/*
 * Edits one user's permission row in the company database: abrir records the user and arms
 * tCargar, whose single tick loads the row into the profile combo and the multi-select list. Every
 * profile pick or list change is written at once through guardar and escribir, which run an upsert
 * and its audit row in one transaction. Guardar only inserts a row when none exists. perfil_ holds
 * the profile name last loaded or saved, so changes made one by one are stored under that name.
 */
#include "server/TPermisosForm.h"

#include "common/audit.h"
#include "common/permissions.h"
#include "common/session_context.h"

TPermisosForm::TPermisosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Catálogo de permisos");
  setModal(true);
  setBounds(-1, -1, 640, 560);
  kUsuario.setBounds(20, 12, 600, 22);
  comboPerfil.setBounds(20, 40, 600, 28);
  pPermisos.setBounds(20, 76, 600, 380);
  kAyuda.setBounds(20, 462, 600, 20);
  bGuardar.setBounds(20, 492, 290, 32);
  bSalir.setBounds(330, 492, 290, 32);
  std::vector<std::string> perfiles;
  for (const perm::Profile& p : perm::kProfiles) perfiles.emplace_back(p.name);
  comboPerfil.setItems(std::move(perfiles));
  std::vector<std::string> labels;
  // Permission k, counted from 1, is shown as item k-1, labelled for example "3." followed by the
  // third entry of perm::kLabels; cargar and seleccion rely on this offset of one.
  for (int k = 1; k <= perm::kCount; ++k) labels.push_back(std::to_string(k) + "." + std::string(perm::kLabels[k - 1]));
  pPermisos.setItems(std::move(labels));
  tCargar.onTimer([this] {
    // Disarmed before loading so the load runs once for each abrir.
    tCargar.setEnabled(false);
    cargar();
  });
  comboPerfil.onChange([this] { comboPerfilChange(); });
  pPermisos.onChange([this] { pPermisosChange(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
}

void TPermisosForm::abrir(std::string numero, std::string nombre) {
  numero_ = std::move(numero);
  nombre_ = std::move(nombre);
  kUsuario.setCaption(numero_ + " - " + nombre_);
  tCargar.setEnabled(true);
  show();
}

void TPermisosForm::cargar() {
  auto row = common::context(session())
                 .company()
                 ->query("SELECT Perfil, Permisos FROM permisos WHERE Usuario = :Variable")
                 .bind("Variable", numero_)
                 .optional();
  // With no row yet, both strings are empty: the combo shows no profile and perm::allowed decides
  // each permission from an empty string.
  std::string permisos = row ? row->text("Permisos") : std::string();
  perfil_ = row ? row->text("Perfil") : std::string();
  comboPerfil.setText(perfil_);
  std::vector<int> selected;
  for (int k = 1; k <= perm::kCount; ++k)
    if (perm::allowed(permisos, k)) selected.push_back(k - 1);
  pPermisos.setSelected(std::move(selected));
}

void TPermisosForm::comboPerfilChange() {
  auto permisos = perm::profileString(comboPerfil.text());
  // Text that does not name a known profile writes nothing.
  if (!permisos) return;
  guardar(comboPerfil.text(), *permisos);
  // Reloaded so the list shows the permissions of the profile just stored.
  cargar();
}

std::string TPermisosForm::seleccion() const {
  std::array<bool, perm::kCount> selected{};
  for (int index : pPermisos.selected())
    if (index >= 0 && index < perm::kCount) selected[index] = true;
  return perm::selectionString(selected);
}

// Keeps the current profile name while the permissions themselves come from the list.
void TPermisosForm::pPermisosChange() { guardar(perfil_, seleccion()); }

// One row per user: the first choice creates it, later ones replace its string. Every change
// writes its audit row with it.
void TPermisosForm::guardar(const std::string& perfil, const std::string& permisos) {
  escribir("ON DUPLICATE KEY UPDATE Perfil = VALUES(Perfil), Permisos = VALUES(Permisos)", perfil, permisos);
  perfil_ = perfil;
}

void TPermisosForm::escribir(std::string_view alExistir, const std::string& perfil, const std::string& permisos) {
  const common::SessionContext& ctx = common::context(session());
  db::Lease c = ctx.company();
  db::Transaction tx = c.begin();
  auto cambiadas = tx.query("INSERT INTO permisos (Usuario, Perfil, Permisos) VALUES (:Usuario, :Perfil, :Permisos) " +
                            std::string(alExistir))
                       .bind("Usuario", numero_)
                       .bind("Perfil", perfil)
                       .bind("Permisos", permisos)
                       .execute();
  // No audit row is written when execute reports no changed row, as MySQL does for an existing row
  // under bGuardarClick's Usuario = Usuario clause. The audit shares the transaction, so it
  // commits together with the permission row.
  if (cambiadas > 0)
    common::audit(tx, ctx, "CAMBIA PERMISOS DE USUARIO", "USUARIOS",
                  numero_ + "-" + nombre_ + " (perfil " + (perfil.empty() ? "sin perfil" : perfil) + ")");
  tx.commit();
}

void TPermisosForm::bGuardarClick() {
  // The row is written at every choice; saving only makes sure a user never chosen for gets one.
  escribir("ON DUPLICATE KEY UPDATE Usuario = Usuario", perfil_, seleccion());
  ui::message(*this, "EXITO: Perfil de permisos del usuario " + nombre_ + " creado exitosamente");
}

/*
 * Reads and writes the database connection (host, port, user, password, database) in the ConexionZ
 * group of an INI settings file kept per user, and offers a dialog that edits it. loadConnection
 * supplies defaults for keys that are absent. saveConnection limits the file to its owner both
 * before and after writing. The dialog starts from the stored values but never puts the stored
 * password in its field. On accept it validates the input and saves through saveConnection.
 */
#include "designer/connection_settings.h"

#include <memory>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>

#include "designer/ui_support.h"

namespace formwright {
namespace {

// Each call builds a new QSettings on the same INI file. Callers keep it for one read or one write
// only, so its destructor writes any pending changes and then releases the file.
std::unique_ptr<QSettings> store() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Velquor", "formwright");
}

}  // namespace

QString settingsFile() { return store()->fileName(); }

db::Settings loadConnection() {
  const auto settings = store();
  settings->beginGroup("ConexionZ");
  db::Settings result;
  result.host = settings->value("Host", "localhost").toString().toStdString();
  // The port defaults to 3306 when the key is absent, and toUInt gives 0 for a stored value that
  // is not a number.
  result.port = settings->value("Puerto", 3306).toUInt();
  result.user = settings->value("Usuario", "root").toString().toStdString();
  // Password and database have no default, so they read as empty strings when absent.
  result.password = settings->value("Clave").toString().toStdString();
  result.database = settings->value("BaseDeDatos").toString().toStdString();
  return result;
}

void saveConnection(const db::Settings& connection) {
  // The file holds a database password: its owner alone may read it, from its first byte on.
  const QString file = settingsFile();
  // The folder and an empty file are created first, so the owner-only permissions below are in
  // place before the password is ever written into the file.
  if (!QFile::exists(file)) {
    QDir().mkpath(QFileInfo(file).path());
    QFile created(file);
    if (created.open(QIODevice::WriteOnly)) created.close();
  }
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  {
    // The scope destroys the settings object after sync, so the second permission change runs only
    // after the write is complete.
    const auto settings = store();
    settings->beginGroup("ConexionZ");
    settings->setValue("Host", fromUtf8(connection.host));
    settings->setValue("Puerto", connection.port);
    settings->setValue("Usuario", fromUtf8(connection.user));
    settings->setValue("Clave", fromUtf8(connection.password));
    settings->setValue("BaseDeDatos", fromUtf8(connection.database));
    settings->sync();
  }
  // Applied again after the write, so the file the write leaves behind also keeps owner-only
  // access.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

ConnectionDialog::ConnectionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ConnectionDialog");
  setWindowTitle("Conexión a la base de datos (ConexionZ)");
  const db::Settings current = loadConnection();
  host = new QLineEdit(fromUtf8(current.host), this);
  port = new QSpinBox(this);
  // The spin box clamps any stored port outside 1..65535, such as the 0 read from a non-numeric
  // value.
  port->setRange(1, 65535);
  port->setValue(static_cast<int>(current.port));
  user = new QLineEdit(fromUtf8(current.user), this);
  password = new QLineEdit(this);
  password->setEchoMode(QLineEdit::Password);
  // The placeholder only tells whether a password is stored: an empty stored value shows "sin
  // clave", anything else shows "sin cambios".
  password->setPlaceholderText(current.password.empty() ? "sin clave" : "sin cambios");
  database = new QLineEdit(fromUtf8(current.database), this);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Aceptar", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancelar", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &ConnectionDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ConnectionDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow("Servidor:", host);
  form->addRow("Puerto:", port);
  form->addRow("Usuario:", user);
  form->addRow("Clave:", password);
  form->addRow("Base de datos:", database);
  form->addRow(new QLabel("Se guarda en " + settingsFile(), this));
  form->addRow(buttons);
}

void ConnectionDialog::accept() {
  // Starts from the stored settings so that an empty password field keeps the stored password. For
  // example, with "x" stored and the field left empty, "x" is saved again, and typing "y" replaces
  // it. The password is taken untrimmed, while the other fields are trimmed.
  db::Settings settings = loadConnection();
  settings.host = host->text().trimmed().toStdString();
  settings.port = static_cast<unsigned>(port->value());
  settings.user = user->text().trimmed().toStdString();
  if (!password->text().isEmpty()) settings.password = password->text().toStdString();
  settings.database = database->text().trimmed().toStdString();
  // Host and user must be non-empty after trimming. On error the method returns before
  // QDialog::accept, so the dialog stays open with what was typed.
  if (settings.host.empty() || settings.user.empty()) {
    showError(this, "Escriba el servidor y el usuario de la base de datos.");
    return;
  }
  saveConnection(settings);
  QDialog::accept();
}

}  // namespace formwright

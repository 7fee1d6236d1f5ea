// designer/connection_settings.h — ConexionZ, the tool's MySQL connection for previews and
// field lists: host "localhost" and user "root" unless set, password and database as
// settings. They live in the tool's settings file (formwright.ini in the user's config folder,
// readable by its owner only), never in the source.
#pragma once
#include <QDialog>
#include <QString>

#include "db/settings.h"

class QLineEdit;
class QSpinBox;

namespace formwright {

db::Settings loadConnection();
void saveConnection(const db::Settings& settings);
QString settingsFile();

// The dialog that edits ConexionZ; the password is typed masked and never shown.
class ConnectionDialog : public QDialog {
  Q_OBJECT
public:
  explicit ConnectionDialog(QWidget* parent = nullptr);
  void accept() override;

  QLineEdit *host, *user, *password, *database;
  QSpinBox* port;
};

}  // namespace formwright

// Serves the application as velquor does, for the browser journeys:
//   app_server --start-folder DIR --port 0      prints "on port N" on stderr once listening.
//
// The document editors that open the product lookup come later, so a page opened with
// ?sonda=consulta also gets a small window standing in for one: its code box receives the
// product the lookup hands back. VQ_TEST_SMTP ("127.0.0.1:PORT") sends the sessions' mail to
// a journey's own sink instead of the configured server.
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "common/session_context.h"
#include "masterdata/TConsultaProductosForm.h"
#include "server/app.h"
#include "ui/ui.h"

namespace {

class TSondaConsultaForm : public ui::Form {
 public:
  explicit TSondaConsultaForm(ui::Session& session) : ui::Form(session) {
    setCaption("Sonda de consulta");
    setBounds(900, 560, 340, 110);
    editCodigo.setBounds(8, 8, 200, 28);
    bConsultar.setBounds(8, 44, 200, 30);
    bConsultar.onClick([this] {
      this->session().form<TConsultaProductosForm>().abrir(
          "Documentos", TConsultaProductosForm::Precio::Venta,
          [this](const std::string& plu, const std::string&) {
            editCodigo.setText(plu);
            editCodigo.focus();
          });
    });
  }

  ui::Edit editCodigo{*this, "editCodigo"};
  ui::Button bConsultar{*this, "bConsultar", "Consultar productos"};
};

}  // namespace

int main(int argc, char** argv) {
  try {
    return server::runApp(server::parseAppOptions(argc, argv), [](ui::Session& session) {
      if (const char* smtp = std::getenv("VQ_TEST_SMTP")) common::context(session).vSmtpServer = smtp;
      if (session.pageParameter("sonda") == "consulta") session.form<TSondaConsultaForm>().show();
    });
  } catch (const std::invalid_argument& e) {
    std::cerr << "app_server: " << e.what() << '\n';
    return 2;
  }
}

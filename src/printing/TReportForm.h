// printing/TReportForm.h — the report viewer: the printed PDF in the browser, a button to
// maximise the window and, for documents sent to a customer or supplier, "Enviar por mail".
//
//   session.form<TReportForm>().mostrar({.destinatario = correo, .empresa = "Sol", ...});
//
// The PDF is published to this session only; the mail takes the file from disk under its
// shown name.
#pragma once
#include <filesystem>
#include <string>

#include "ui/ui.h"

class TReportForm : public ui::Form {
 public:
  struct Entrada {
    std::string destinatario;  // "" for lists: no mail
    std::string empresa;
    std::string documento;  // "Factura de Venta"
    std::string numero;
    std::filesystem::path archivo;  // the PDF on disk
    std::string nombreArchivo;      // what the user sees and the customer receives
    std::string titulo;
  };

  explicit TReportForm(ui::Session& session);
  ~TReportForm() override;
  void mostrar(Entrada entrada);
  const Entrada& entrada() const { return entrada_; }

  ui::Button botonSalir{*this, "botonSalir", "Salir de este módulo (Esc)"};
  ui::Button botonMaximizar{*this, "botonMaximizar", "Maximizar ventana"};
  ui::Button botonMail{*this, "botonMail", "Enviar por mail"};
  ui::UrlFrame urlPdf{*this, "urlPdf"};

 private:
  void botonSalirClick();
  void botonMaximizarClick();
  void botonMailClick();
  void enviar();
  void layout();

  Entrada entrada_;
  std::string url_;
};

// treasury/vouchers_fixture.h — an account with customers, suppliers and sales on credit for the
// cash voucher tests, and helpers that drive the voucher editor as a user does.
#pragma once
#include <gmock/gmock.h>

#include <string>

#include "documents/rules_fixture.h"
#include "treasury/voucher_openers.h"

class VouchersTest : public DocumentRulesTest {
 protected:
  static constexpr const char* kSucursal = "Principal";
  static constexpr const char* kEditor = "TFormularioComprobantesForm";

  void SetUp() override {
    DocumentRulesTest::SetUp();
    customer("900", 1000);
  }

  void customer(const std::string& numero, double cupo, const std::string& categoria = "Cliente") {
    db().query("INSERT INTO terceros (NumeroIdentificacion, Nombre, Zona, Cupo, CupoDisponible, Categoria, "
               "CorreoElectronico) VALUES (:N, CONCAT('Tercero ', :N), 'Norte', :Cupo, :Cupo, :Categoria, "
               "CONCAT('t', :N, '@example.com'))")
        .bind("N", numero)
        .bind("Cupo", cupo)
        .bind("Categoria", categoria)
        .execute();
  }
  // A registered sale on credit of `credito` to the customer.
  void sale(int numero, double credito, const std::string& fecha, const std::string& tercero = "900",
            const std::string& codigo = "FV") {
    db().query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Vencimiento, "
               "Tercero, Total, Credito) VALUES ('Registrada', :E, :S, :D, :N, :F, :F, :T, :C, :C)")
        .bind("E", kEmpresa)
        .bind("S", kSucursal)
        .bind("D", codigo)
        .bind("N", numero)
        .bind("F", fecha)
        .bind("T", tercero)
        .bind("C", credito)
        .execute();
  }
  // A registered return of `total` against FV-numero.
  void giveBack(int numero, double total) {
    db().query("INSERT INTO devoluciones_maestro (Estado, Empresa, Sucursal, Numero, Total, TipoDocumentoCruce, "
               "NumeroDocumentoCruce) VALUES ('Registrada', :E, :S, :N, :Total, 'FV', :N)")
        .bind("E", kEmpresa)
        .bind("S", kSucursal)
        .bind("N", numero)
        .bind("Total", total)
        .execute();
  }

  // A new session of the user every test has (all permissions).
  ui::test::TestSession& master() { return login(correo("1"), "Clave-1"); }

  // The editor creating a voucher of the code, loaded.
  ui::test::FormDriver nuevo(ui::test::TestSession& s, const std::string& codigo) {
    s.perform([&] { treasury::nuevoComprobante(s.session(), codigo); });
    s.runDueTimers();
    return s.form(kEditor);
  }
  // Types the box and leaves it.
  static void fill(ui::test::FormDriver& f, const char* box, const std::string& text) {
    f.type(box, text);
    f.leave(box);
  }
  // A new voucher of the code for the customer, with the concept and value given.
  ui::test::FormDriver voucherFor(ui::test::TestSession& s, const std::string& codigo, const std::string& tercero,
                                  const std::string& concepto, const std::string& valor) {
    auto f = nuevo(s, codigo);
    f.pick("comboConcepto", concepto);
    fill(f, "editValor", valor);
    fill(f, "editTercero", tercero);
    return f;
  }

  db::Row voucher(const std::string& codigo, int numero) {
    return db()
        .query("SELECT * FROM comprobantes_maestro WHERE Empresa = :E AND Sucursal = :S AND Documento = :D AND "
               "Numero = :N")
        .bind("E", kEmpresa)
        .bind("S", kSucursal)
        .bind("D", codigo)
        .bind("N", numero)
        .one();
  }
  std::vector<db::Row> crossings(const std::string& codigo, int numero) {
    return db()
        .query("SELECT * FROM comprobantes_detalle_cartera WHERE Documento = :D AND Numero = :N ORDER BY Id")
        .bind("D", codigo)
        .bind("N", numero)
        .all();
  }
  double cupoDisponible(const std::string& tercero = "900") {
    return db()
        .query("SELECT CupoDisponible FROM terceros WHERE NumeroIdentificacion = :T")
        .bind("T", tercero)
        .one()
        .number("CupoDisponible");
  }
  // The open items the grid shows, "<Doc. No.>=<Saldo>" each.
  static std::vector<std::string> items(ui::test::FormDriver& f) {
    std::vector<std::string> out;
    auto g = f.grid("gPendiente");
    for (std::size_t i = 0; i < g.rowCount(); ++i)
      out.push_back(g.text(i, "NumeroDocumento") + "=" + g.text(i, "Saldo") + "/" + g.text(i, "EstePago"));
    return out;
  }
};

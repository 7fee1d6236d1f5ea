// treasury/banks_fixture.h — an account of its own with bank accounts, cheques, deposits and
// the voucher headers they pay, written straight into the company database.
#pragma once
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "server/shell_fixture.h"

// Adds helpers to ShellTest that write treasury rows straight into the company database with bound
// values, and read balances and audit rows back. Company is always 'Comercial Andina'.
class BanksTest : public ShellTest {
 protected:
  // Defaults are Bancolombia, branch "Todas" and balance 0. The account type is fixed to 'Cuenta
  // Corriente'.
  std::int64_t addAccount(const std::string& numero, const std::string& banco = "Bancolombia",
                          const std::string& sucursal = "Todas", double saldo = 0) {
    db().query("INSERT INTO bancos (Empresa, Sucursal, TipoCuenta, Numero, Saldo, Banco) VALUES "
               "('Comercial Andina', :Sucursal, 'Cuenta Corriente', :Numero, :Saldo, :Banco)")
        .bind("Sucursal", sucursal)
        .bind("Numero", numero)
        .bind("Saldo", saldo)
        .bind("Banco", banco)
        .execute();
    // LAST_INSERT_ID is per connection, so this returns the id of the row just inserted through
    // db().
    return count("SELECT LAST_INSERT_ID()");
  }

  // One description is shared by cheques and deposits. cuenta must equal an account's
  // "Banco-Numero" to count toward it, and tipo/documento name the voucher that addVoucher stores
  // as Documento/Numero.
  struct Instrument {
    std::string numero;
    double valor;
    std::string cuenta;  // destination "Banco-Numero"
    std::string tipo = "CI";
    std::int64_t documento = 1;
    std::string estado = "Pendiente";
    std::string fecha = "2026-12-01";
    std::string sucursal = "Principal";
  };
  void addCheque(const Instrument& i) {
    // :Fecha fills both the row date and the cheque date. The drawer's bank and account are fixed,
    // and every cheque is of type 'Recibido'.
    db().query("INSERT INTO cheques (Estado, Empresa, Sucursal, Fecha, BancoCheque, CuentaCheque, NumeroCheque, "
               "ValorCheque, FechaCheque, TipoDocumentoCruce, NumeroDocumentoCruce, CuentaBanco, Tipo) VALUES "
               "(:Estado, 'Comercial Andina', :Sucursal, :Fecha, 'Banco Popular', '778', :Numero, :Valor, :Fecha, "
               ":TipoDoc, :NumDoc, :Cuenta, 'Recibido')")
        .bind("Estado", i.estado).bind("Sucursal", i.sucursal).bind("Fecha", i.fecha).bind("Numero", i.numero)
        .bind("Valor", i.valor).bind("TipoDoc", i.tipo).bind("NumDoc", i.documento).bind("Cuenta", i.cuenta)
        .execute();
  }
  void addDeposit(const Instrument& i) {
    // Deposits are stored with Tipo 'Girado' and, like cheques, use one date for both date
    // columns.
    db().query("INSERT INTO consignaciones (Estado, Empresa, Sucursal, Fecha, NumeroConsignacion, "
               "ValorConsignacion, FechaConsignacion, TipoDocumentoCruce, NumeroDocumentoCruce, CuentaBanco, Tipo) "
               "VALUES (:Estado, 'Comercial Andina', :Sucursal, :Fecha, :Numero, :Valor, :Fecha, :TipoDoc, :NumDoc, "
               ":Cuenta, 'Girado')")
        .bind("Estado", i.estado).bind("Sucursal", i.sucursal).bind("Fecha", i.fecha).bind("Numero", i.numero)
        .bind("Valor", i.valor).bind("TipoDoc", i.tipo).bind("NumDoc", i.documento).bind("Cuenta", i.cuenta)
        .execute();
  }
  void addVoucher(const std::string& documento, std::int64_t numero, const std::string& hora,
                  const std::string& sucursal = "Principal") {
    // The date is fixed at 2026-12-01 and the state at 'Registrada'. Hora is the time that
    // movements built from this voucher take.
    db().query("INSERT INTO comprobantes_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Hora, Estado) "
               "VALUES ('Comercial Andina', :Sucursal, :Documento, :Numero, '2026-12-01', :Hora, 'Registrada')")
        .bind("Sucursal", sucursal).bind("Documento", documento).bind("Numero", numero).bind("Hora", hora)
        .execute();
  }

  double saldo(const std::string& numero) {
    // Matches on the number alone, with no bank, so tests keep account numbers distinct.
    return db().query("SELECT Saldo FROM bancos WHERE Numero = :Numero").bind("Numero", numero).one().number("Saldo");
  }
  // "Accion|RegistroAfectado" of the module's audit rows, oldest first.
  std::vector<std::string> audit(const std::string& modulo) {
    // Ordering by Id gives write order, which the tests compare with ElementsAre.
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Accion, RegistroAfectado FROM seguridad_auditoria "
                                      "WHERE ModuloAfectado = :Modulo ORDER BY Id")
                               .bind("Modulo", modulo)
                               .all())
      out.push_back(row.text("Accion") + "|" + row.text("RegistroAfectado"));
    return out;
  }
};

// treasury/cashcount_fixture.h — an account for the cash count's tests: sales documents with
// their payment columns and lines, vouchers and returns inserted as their own screens store
// them, and the count read back as "TIPO n DESCRIPCION" → value ("*" ends a cash line).
#pragma once
#include <map>
#include <string>

#include "printing/printing_fixture.h"
#include "treasury/cash_count.h"

// "TIPO n DESCRIPCION" of each line, " *" after a cash line, and its value.
using Lineas = std::map<std::string, double>;

// Fixture for the cash count: each helper inserts one row as a screen would store it, and contar
// runs treasury::arqueo::calcular and flattens its dataset through lineas. Rows must be inserted
// before contar, which reads whatever the database holds at that moment.
class CashCountTest : public PrintingTest {
 protected:
  // Payment columns of a document or voucher, all zero by default, so a case names only the forms
  // it uses. Cambio is the change handed back, e.g. efectivo 120000 with cambio 4000 on a total of
  // 116000.
  struct Pago {
    double efectivo = 0, cambio = 0, cheque = 0, credito = 0, tarjeta = 0, consignacion = 0, bono = 0;
  };
  // The defaults describe a registered "FV" number 1 of 2024-03-01 for the default company, branch
  // and user. A second document in one test must differ in numero, codigo, empresa or sucursal.
  // The tests mark a delivery note as invoiced by giving it a Factura other than "0".
  struct Doc {
    std::string codigo = "FV";
    int numero = 1;
    double total = 0;
    Pago pago;
    std::string estado = "Registrada", fecha = "2024-03-01", factura = "0";
    double descuento = 0, excento = 0, excluido = 0, ipoConsumo = 0;
    std::string empresa = "Comercial Andina", sucursal = "Principal", usuario = "U1";
  };
  // Total is bound as given and is not derived from pago, so a case can pay more than the total
  // and hand back change. Tercero is always '*' and Hora is always 10:00:00.
  void document(const Doc& d) {
    db().query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Factura, Fecha, Hora, "
               "Usuario, Tercero, Descuento, Excento, Excluido, IpoConsumo, Total, Efectivo, Cambio, Credito, Cheque, "
               "Tarjeta, Consignacion, Bono) VALUES (:Estado, :Empresa, :Sucursal, :Documento, :Numero, :Factura, "
               ":Fecha, '10:00:00', :Usuario, '*', :Descuento, :Excento, :Excluido, :IpoConsumo, :Total, :Efectivo, "
               ":Cambio, :Credito, :Cheque, :Tarjeta, :Consignacion, :Bono)")
        .bind("Estado", d.estado).bind("Empresa", d.empresa).bind("Sucursal", d.sucursal).bind("Documento", d.codigo)
        .bind("Numero", d.numero).bind("Factura", d.factura).bind("Fecha", d.fecha).bind("Usuario", d.usuario)
        .bind("Descuento", d.descuento).bind("Excento", d.excento).bind("Excluido", d.excluido)
        .bind("IpoConsumo", d.ipoConsumo).bind("Total", d.total).bind("Efectivo", d.pago.efectivo)
        .bind("Cambio", d.pago.cambio).bind("Credito", d.pago.credito).bind("Cheque", d.pago.cheque)
        .bind("Tarjeta", d.pago.tarjeta).bind("Consignacion", d.pago.consignacion).bind("Bono", d.pago.bono)
        .execute();
  }
  // The detail row is keyed by the Doc's company, branch, code and number, so it attaches only to
  // a document() call made with the same Doc. Precio fills both Precio and PrecioConDescuento, and
  // iva is text so it can carry a rate such as "19", a class such as "Excento", or an empty
  // string.
  void line(const Doc& d, double cantidad, double precio, const std::string& iva) {
    db().query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Cantidad, Precio, "
               "PrecioConDescuento, Iva, Bodega) VALUES (:Empresa, :Sucursal, :Documento, :Numero, 'P1', 'P1', "
               ":Cantidad, :Precio, :Precio, :Iva, 'Norte')")
        .bind("Empresa", d.empresa).bind("Sucursal", d.sucursal).bind("Documento", d.codigo).bind("Numero", d.numero)
        .bind("Cantidad", cantidad).bind("Precio", precio).bind("Iva", iva)
        .execute();
  }

  struct Comprobante {
    std::string codigo = "CI";
    int numero = 1;
    std::string concepto = "Cartera ventas";
    double total = 0;
    Pago pago;
    std::string estado = "Registrada", fecha = "2024-03-01", usuario = "U1";
  };
  // Company 'Comercial Andina', branch 'Principal', third party '800' and hour 11:00:00 are fixed.
  // A company or branch filter therefore never separates vouchers.
  void voucher(const Comprobante& v) {
    db().query("INSERT INTO comprobantes_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Hora, Usuario, "
               "Tercero, Concepto, Total, Efectivo, Cambio, Credito, Cheque, Tarjeta, Consignacion, Bono) VALUES "
               "(:Estado, 'Comercial Andina', 'Principal', :Documento, :Numero, :Fecha, '11:00:00', :Usuario, '800', "
               ":Concepto, :Total, :Efectivo, :Cambio, :Credito, :Cheque, :Tarjeta, :Consignacion, :Bono)")
        .bind("Estado", v.estado).bind("Documento", v.codigo).bind("Numero", v.numero).bind("Fecha", v.fecha)
        .bind("Usuario", v.usuario).bind("Concepto", v.concepto).bind("Total", v.total)
        .bind("Efectivo", v.pago.efectivo).bind("Cambio", v.pago.cambio).bind("Credito", v.pago.credito)
        .bind("Cheque", v.pago.cheque).bind("Tarjeta", v.pago.tarjeta).bind("Consignacion", v.pago.consignacion)
        .bind("Bono", v.pago.bono)
        .execute();
  }

  // tipo and cruce name the code and number of the document a return crosses. The row has no
  // payment columns of its own.
  struct Devolucion {
    int numero = 1;
    std::string tipo = "FV";
    int cruce = 1;
    double total = 0;
    std::string estado = "Registrada", fecha = "2024-03-01", usuario = "U1";
  };
  // Like voucher, the company and branch are fixed, and the concept is always the customer-return
  // text.
  void devolucion(const Devolucion& r) {
    db().query("INSERT INTO devoluciones_maestro (Estado, Empresa, Sucursal, Numero, Concepto, Usuario, Total, Fecha, "
               "Hora, TipoDocumentoCruce, NumeroDocumentoCruce) VALUES (:Estado, 'Comercial Andina', 'Principal', "
               ":Numero, 'Devolución de cliente', :Usuario, :Total, :Fecha, '12:00:00', :Tipo, :Cruce)")
        .bind("Estado", r.estado).bind("Numero", r.numero).bind("Usuario", r.usuario).bind("Total", r.total)
        .bind("Fecha", r.fecha).bind("Tipo", r.tipo).bind("Cruce", r.cruce)
        .execute();
  }

  // Columns are read by position: 0 type, 1 order, 2 description, 3 value, 4 cash flag. For
  // example, the row ("ENTRADAS", 2, "VENTAS EN EFECTIVO", 116000, 1) becomes "ENTRADAS 2 VENTAS
  // EN EFECTIVO *" → 116000. When two rows give the same key, the later row overwrites the earlier
  // one.
  static Lineas lineas(const report::Dataset& d) {
    Lineas found;
    for (const auto& row : d.rows) {
      // std::get throws if column 0 or 2 holds anything but a string, and the order is truncated
      // to an int before it joins the key.
      std::string key = std::get<std::string>(row[0].variant()) + " " +
                        std::to_string(static_cast<int>(row[1].toDouble())) + " " +
                        std::get<std::string>(row[2].variant());
      if (row[4].toDouble() == 1) key += " *";
      found[key] = row[3].toDouble();
    }
    return found;
  }
  // The table name passes through Identifier::checked before calcular sees it, and the connection
  // defaults to the fixture's own.
  Lineas contar(treasury::arqueo::Filtro f, db::Connection* c = nullptr,
                const std::string& tabla = "arqueo_prueba") {
    // Only an empty desde triggers the default, and then hasta is overwritten too. A filter that
    // sets desde keeps its own hasta.
    if (f.desde.empty()) f.desde = f.hasta = "2024-03-01";
    return lineas(treasury::arqueo::calcular(c ? *c : db(), db::Identifier::checked(tabla), f));
  }
};

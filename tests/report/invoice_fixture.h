// tests/report/invoice_fixture.h — a sales invoice in a real company database, as the shipped
// template reads it: company with logo, branch, users, customer, resolution, header, lines.
// Shared by the invoice test and the report benchmark.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "report/engine.h"

namespace report::test {

struct InvoiceLine {
  std::string plu, nombre;
  double cantidad, precio;
  std::string iva, observaciones;
};

// Company "Panadería Sol" (branch "Principal"), its logo, a customer 79123456, two users
// whose keys end in `userSuffix` (users are copied into the shared login table) and two
// resolutions. Creates the documents tables when the company scripts do not hold them yet.
void seedCompany(db::Connection& connection, const std::string& userSuffix);

// Invoice FV `numero` with `lines` and the header totals a totals routine would give them.
void seedInvoice(db::Connection& connection, int numero, const std::vector<InvoiceLine>& lines,
                 const std::string& userSuffix, double reteFuente = 0);

// The print request of the shipped "Factura de Venta" template for invoice `numero`.
PrintRequest invoiceRequest(db::Connection& connection, int numero, const std::string& papel,
                            const std::filesystem::path& output);

}  // namespace report::test

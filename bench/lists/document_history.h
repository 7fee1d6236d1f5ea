// bench/lists/document_history.h — a company database's history of sales and purchase
// documents for the list and report benchmarks: headers of the seven types, numbered per
// company, branch and type, dated in order through one year, made by a few users for the
// customers and suppliers it adds.
//
//   vq::test::CompanyDatabase company;
//   bench::HistoryAdded added = bench::addDocumentHistory(company.connection(), {.empresa = "Bench"});
//
// The company and its branches must exist already if screens are to open them; the rows only
// name them. The users are copied into manager.usuarios like any user: the caller deletes
// those copies (BaseDeDatos = the database) when it drops the database.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"

namespace bench {

struct DocumentHistory {
  std::string empresa;
  std::vector<std::string> sucursales = {"Principal", "Norte"};  // the first gets most documents
  std::size_t documents = 200000;
  int year = 2025;
  std::size_t customers = 1000;
  std::size_t suppliers = 200;
  std::uint64_t seed = 1;
};

struct HistoryAdded {
  std::size_t documents = 0;
  std::vector<std::string> usuarios;  // NumeroIdentificacion of the users who made them
  std::string usuarioNombre;          // the name of the first of them
  std::string cliente;                // a customer with documents
};

// Headers only (documentos_maestro), with users (usuarios) and third parties (terceros); in
// one transaction per table; throws db::Error.
HistoryAdded addDocumentHistory(db::Connection& c, const DocumentHistory& history);

}  // namespace bench

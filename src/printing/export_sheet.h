// printing/export_sheet.h — one sheet of an export in either format: a header row, then the
// query's rows written cell by cell as they arrive.
//
//   auto hoja = printing::abrirHoja(FormatoHoja::Xlsx, archivo, columnas);   // writes the header
//   hoja->fila(1, row);                                                         // row 1, 2, ...
//   hoja->cerrar();                                                             // xls::Error on failure
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "db/row.h"
#include "printing/listing_export.h"
#include "ui/grid.h"

namespace printing {

class Hoja {
 public:
  virtual ~Hoja() = default;
  // The row's values in the order of the columns the sheet was opened with.
  virtual void fila(std::uint32_t numero, const db::Row& row) = 0;
  virtual void cerrar() = 0;
};

// .xls: the records' preamble and one text cell per column holding the field's name.
// .xlsx: the columns' titles, bold; amounts take the peso format where the column shows one.
// Throws xls::Error when the file cannot be created.
std::unique_ptr<Hoja> abrirHoja(FormatoHoja formato, const std::filesystem::path& archivo,
                                const std::vector<ui::Column>& columnas);

}  // namespace printing

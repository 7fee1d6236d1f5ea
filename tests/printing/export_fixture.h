// printing/export_fixture.h — an account whose listings are exported through the screens, the
// files read back as another program reads them (xls/sheet_reader.h).
#pragma once
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/session_context.h"
#include "printing/listing_export.h"
#include "server/shell_fixture.h"
#include "xls/sheet_reader.h"

class ExportTest : public ShellTest {
 protected:
  struct Exportado {
    std::string nombre;  // as the browser saves it
    std::filesystem::path archivo;
    std::string url;
  };

  // Clicks the list's export button and the format's button of the dialog that follows.
  Exportado exportar(ui::test::TestSession& s, ui::test::FormDriver lista, printing::FormatoHoja formato) {
    s.clearMessages();
    std::size_t antes = s.downloads().size();
    lista.click("bExportar");
    s.form("TExportarForm").click(formato == printing::FormatoHoja::Xls ? "bXls" : "bXlsx");
    EXPECT_THAT(s.messages(), testing::IsEmpty());
    if (s.downloads().size() != antes + 1) throw std::runtime_error("no download was offered");
    return descarga(s);
  }
  static Exportado descarga(ui::test::TestSession& s) {
    const ui::test::Download& d = s.downloads().back();
    const ui::Resource* r = s.session().resource(d.url.substr(std::string_view("/ui/r/").size()));
    if (!r) throw std::runtime_error("the download is no longer published");
    return {d.name, r->path, d.url};
  }
  static std::string idDe(const Exportado& x) { return x.url.substr(std::string_view("/ui/r/").size()); }

  std::filesystem::path carpeta(ui::test::TestSession& s) {
    return site->startFolder / "DownloadFolder" / common::context(s.session()).vBaseDeDatos;
  }

  // "Accion|Moduloafectado|RegistroAfectado" of the export rows, oldest first.
  std::vector<std::string> auditoria() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Accion, ModuloAfectado, RegistroAfectado FROM seguridad_auditoria "
                                      "WHERE Accion LIKE 'EXPORTA%' ORDER BY Id")
                               .all())
      out.push_back(row.text("Accion") + "|" + row.text("ModuloAfectado") + "|" + row.text("RegistroAfectado"));
    return out;
  }

  void addProduct(const std::string& plu, const std::string& nombre, double costo) {
    db().query("INSERT INTO productos (Plu, Nombre, Tipo, Costo, PrecioPublico) VALUES (:Plu, :Nombre, "
               "'Producto terminado', :Costo, :Costo * 2)")
        .bind("Plu", plu)
        .bind("Nombre", nombre)
        .bind("Costo", costo)
        .execute();
  }

  // A user holding every permission but the ones given, logged in.
  ui::test::TestSession& clerk(std::initializer_list<int> without, const std::string& suffix) {
    std::string permisos(100, '1');
    for (int p : without) permisos[static_cast<std::size_t>(p - 1)] = '0';
    addUser({.numero = id(suffix), .correo = correo(suffix), .permisos = permisos});
    return login(correo(suffix), "Clave-1");
  }

  // Row 0 of an .xls sheet, or the values of an .xlsx row.
  static std::vector<std::string> textos(const nlohmann::json& fila) {
    std::vector<std::string> out;
    for (const auto& celda : fila) out.push_back(celda.is_object() ? celda["v"].get<std::string>() : celda.get<std::string>());
    return out;
  }
};

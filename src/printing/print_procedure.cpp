/*
 * Runs a print for a listing or for a saved document and shows the PDF in the report viewer. Both
 * entry points build a Trabajo from the template name and its variables, starting with Empresa,
 * Sucursal, Distribuidor and, when allowed, Permiso. imprimir then resolves the company's
 * template, picks a fresh PDF path, and runs the engine on the print lane. It returns the path, or
 * shows the error and returns nothing. The viewer gets the PDF under a name stamped with the
 * current time.
 */
#include "printing/print_procedure.h"

#include <ctime>
#include <iostream>
#include <optional>

#include "common/permissions.h"
#include "common/session_context.h"
#include "printing/TReportForm.h"
#include "printing/company_templates.h"
#include "printing/export_files.h"
#include "printing/print_lane.h"
#include "printing/print_variables.h"
#include "report/db_source.h"
#include "report/engine.h"
#include "ui/message.h"

namespace printing {

namespace {

// A Trabajo is one print: the template's name, the variables answered to it, and optional row sets
// borrowed from the caller's Listado, which must outlive the print.
struct Trabajo {
  std::string plantilla;
  Variables variables;
  const std::vector<std::pair<std::string, report::Dataset>>* rowSets = nullptr;
};

Variables comunes(const common::SessionContext& ctx, std::string empresa, std::string sucursal) {
  Variables v = {{"Empresa", std::move(empresa)}, {"Sucursal", std::move(sucursal)},
                 {"Distribuidor", distribuidor(ctx)}};
  // Only sessions allowed to edit products get "Permiso" = "VerCosto"; for the rest the variable
  // is absent.
  if (perm::allowed(ctx.vPermisos, perm::EditarProductos)) v.emplace_back("Permiso", std::string("VerCosto"));
  return v;
}

std::string nitEmpresa(const common::SessionContext& ctx) {
  return ctx.qEmpresa ? ctx.qEmpresa->text("NumeroIdentificacion") : std::string();
}

// The written PDF, or nothing once the failure was shown.
std::optional<std::filesystem::path> imprimir(ui::Form& pantalla, const Trabajo& trabajo) {
  auto& ctx = common::context(pantalla.session());
  const common::Site& site = *ctx.site;
  // The template is looked up by the company's NIT, which is empty when the session has no company
  // record.
  TemplateFile plantilla = companyTemplate(site.startFolder, nitEmpresa(ctx), trabajo.plantilla);
  report::PrintRequest request;
  request.templatePath = plantilla.path;
  request.templateFolder = plantilla.folder;
  // Each print gets a new path, so two prints never write the same file.
  request.outputPath = newExportFile(site.startFolder, ctx.vBaseDeDatos);
  request.variables = trabajo.variables;
  // Row sets are copied into the request; a document's Trabajo has none.
  if (trabajo.rowSets) request.rowSets = *trabajo.rowSets;
  request.budget = site.print.budget;
  report::PrintResult result;
  // run blocks until the job ends and rethrows what it throws, so capturing request and result by
  // reference is sound.
  printLane().run([&] {
    // Borrowed in the lane: a print waiting for its turn holds no connection.
    db::Lease conexion = ctx.company();
    request.runQuery = report::queryRunner(*conexion, site.print.queries);
    result = report::print(request);
  });
  // Warnings are logged even when the print succeeded; only result.ok decides whether the viewer
  // opens.
  for (const std::string& warning : result.warnings)
    std::cerr << "velquor: " << trabajo.plantilla << ".fr3: " << warning << '\n';
  if (!result.ok) {
    ui::error(pantalla, "No se pudo imprimir " + trabajo.plantilla + ". " + result.error);
    return std::nullopt;
  }
  return request.outputPath;
}

}  // namespace

bool imprimirListado(ui::Form& pantalla, const Listado& listado) {
  auto& ctx = common::context(pantalla.session());
  Trabajo trabajo{listado.plantilla, comunes(ctx, ctx.empresa(), ctx.sucursal()), &listado.rowSets};
  // The listing's own variables follow the common ones.
  trabajo.variables.insert(trabajo.variables.end(), listado.variables.begin(), listado.variables.end());
  auto pdf = imprimir(pantalla, trabajo);
  if (!pdf) return false;
  const std::string& base = listado.archivo.empty() ? listado.plantilla : listado.archivo;
  // For example, base "Listado de usuarios" gives "Listado de usuarios dd-mm-yy hh-mm-ss.pdf".
  std::string nombre = nombreConHora(base, std::time(nullptr)) + ".pdf";
  pantalla.session().form<TReportForm>().mostrar(
      {.archivo = *pdf, .nombreArchivo = nombre, .titulo = listado.titulo});
  return true;
}

bool imprimirDocumento(ui::Form& editor, const std::function<std::optional<Documento>()>& guardar) {
  // The document is saved before printing, so the PDF shows it as stored; a refused save prints
  // nothing.
  std::optional<Documento> guardado = guardar();
  if (!guardado) return false;
  const Documento& d = *guardado;
  auto& ctx = common::context(editor.session());
  Trabajo trabajo{d.nombre, comunes(ctx, d.empresa, d.sucursal)};
  trabajo.variables.insert(trabajo.variables.end(),
                           {{"Documento", d.codigo},
                            {"Numero", static_cast<std::int64_t>(d.numero)},
                            {"Barcode", barcode(d.empresa, d.sucursal, d.numero, d.codigo)},
                            {"RegimenTributario", ctx.vRegimenTributario}});
  // "Papel" is added only when papel returns a value; otherwise the template keeps its own page
  // size.
  if (auto p = papel(ctx.vFormato, d.lineas)) trabajo.variables.emplace_back("Papel", *p);
  auto pdf = imprimir(editor, trabajo);
  if (!pdf) return false;
  std::string numero = std::to_string(d.numero);
  editor.session().form<TReportForm>().mostrar(
      {.destinatario = d.correo,
       .empresa = d.empresa,
       .documento = d.nombre,
       .numero = numero,
       .archivo = *pdf,
       .nombreArchivo = nombreConHora(d.nombre + " No." + numero, std::time(nullptr)) + ".pdf",
       .titulo = d.nombre + " No." + numero});
  return true;
}

}  // namespace printing

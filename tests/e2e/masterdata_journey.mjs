// In a real browser, on the demo account: a new warehouse becomes this browser's default, a new
// product gets a photo and an extra code, the product lookup finds it by that code and hands
// its PLU to the screen that opened it, and a new customer is saved.
import { join } from "node:path";
import { demoAccount } from "./demo.mjs";
import { expectText, w, withApp } from "./harness.mjs";

const { clave } = demoAccount();
const stamp = Date.now().toString().slice(-6);  // the demo account outlives a run
const bodega = `Bodega${stamp}`, plu = `E2E${stamp}`, codigo = `SERIE-${stamp}`, cedula = `7${stamp}`;

const message = ".vq-message-text";
async function answer(page, text) {
  await expectText(page, message, text);
  await page.click('.vq-message [data-answer="ok"]');
}
async function menu(page, module, entry) {
  await page.click(w(module, "TMainMenuForm"));
  await page.locator(w("pMenu", "TPopupMenuForm")).selectOption({ label: entry });
}
async function expectValue(page, selector, value) {
  for (let i = 0; i < 100 && (await page.inputValue(selector)) !== value; i++) await page.waitForTimeout(50);
  if ((await page.inputValue(selector)) !== value) throw new Error(`${selector}: expected the value "${value}"`);
}
const cell = (grid, form, row, field) => `${w(grid, form)} [data-row="${row}"] [tabulator-field="${field}"]`;

await withApp("?sonda=consulta", async (page) => {
  await page.fill(w("eCorreo", "TLoginFrame"), "demo@velquor.test");
  await page.fill(w("eClave", "TLoginFrame"), clave);
  await page.click(w("bLogin", "TLoginFrame"));
  // Two branches: the login asks which one.
  await page.click(w("bSeleccionar", "TSeleccionSucursalForm"));

  // A warehouse, then this browser's default.
  await menu(page, "kInventario", "Gestionar Almacenes y Bodegas (Ubicaciones de inventario)");
  const B = "TListadoBodegasForm";
  await page.locator(cell("gBodegas", B, 0, "Nombre")).waitFor();
  await page.click(w("bNuevo", B));
  // The new row is the current one, with no Id until it is saved.
  const nueva = `${w("gBodegas", B)} .vq-row-current`;
  await page.waitForFunction((s) => document.querySelector(s)?.textContent.trim() === "",
                             `${nueva} [tabulator-field="Id"]`);
  await page.click(`${nueva} [tabulator-field="Nombre"]`);
  await page.keyboard.type(bodega);
  await page.keyboard.press("Enter");
  await page.click(`${nueva} [tabulator-field="Empresa"]`);
  await page.locator(".tabulator-edit-list-item", { hasText: "Comercializadora Andina del Valle S.A.S." }).click();
  await page.click(w("bGuardar", B));
  await answer(page, "INFO: Datos guardatos exitosamente.");
  await page.locator(`${w("gBodegas", B)} .tabulator-row`, { hasText: bodega }).locator('[tabulator-field="Nombre"]')
    .click();
  await page.click(w("botonOpciones", B));
  await answer(page, `Se configuró ${bodega} como bodega predeterminada para operaciones de venta de esta terminal`);
  await page.click(w("bSalir", B));

  // A product with a photo and an extra code.
  await menu(page, "kProductos", "Crear nuevo producto");
  const P = "TFormularioProductosForm";
  // The editor fills its brand list once shown; typing starts after that.
  await page.locator(`${w("cMarca", P)} option`).first().waitFor({ state: "attached" });
  await page.locator(`${w("cTipo", P)} select`).selectOption({ label: "Producto terminado" });
  await page.fill(w("ePlu", P), plu);
  await page.fill(w("eNombre", P), "Cafetera de prueba");
  await page.fill(w("eCosto", P), "100000");
  await page.click(w("bGuardar", P));
  await answer(page, "INFO: Datos guardatos exitosamente.");
  await page.locator(`${w("bCargarFoto", P)} input[type=file]`)
    .setInputFiles(join(process.env.VQ_SOURCE_DIR, "StartImages", "Logo Color.png"));
  await page.locator(`${w("iFoto", P)} img[src]`).waitFor();
  await page.getByRole("tab", { name: "Códigos asociados o seriales" }).click();
  await page.fill(w("eNuevoCodigo", P), codigo);
  await page.click(w("bAgregarCodigo", P));
  await expectText(page, cell("gCodigos", P, 0, "Codigo"), codigo);
  await page.click(w("bSalir", P));

  // The lookup finds it by the extra code and hands the PLU to its opener.
  const S = "TSondaConsultaForm", C = "TConsultaProductosForm";
  await page.click(w("bConsultar", S));
  await page.fill(w("eBuscar", C), codigo);
  await page.keyboard.press("Enter");
  await expectText(page, cell("gProductos", C, 0, "Plu"), plu);
  await page.dblclick(cell("gProductos", C, 0, "Nombre"));
  await expectValue(page, w("editCodigo", S), plu);

  // A customer.
  await menu(page, "kVentas", "Crear cliente");
  const T = "TFormularioTercerosForm";
  await page.waitForFunction(() => document.activeElement?.closest("[data-w]")?.dataset.w === "editNumeroIdentificacion");
  await page.locator(`${w("comboCategoria", T)} select`).selectOption({ label: "Cliente" });
  await page.locator(`${w("comboTipoIdentificacion", T)} select`).selectOption({ label: "Cédula de ciudadanía" });
  await page.fill(w("editNumeroIdentificacion", T), cedula);
  await page.fill(w("editNombre", T), "Lucía Restrepo Gil");
  await page.fill(w("editDireccion", T), "Calle 5 # 38-25");
  await page.fill(w("editTelefonoFijo", T), "6025551234");
  await page.fill(w("editTelefonoMovil", T), "3105551234");
  await page.fill(w("editCorreoElectronico", T), `lucia${stamp}@correo.test`);
  await page.click(w("botonGuardar", T));
  await answer(page, "INFO: Datos guardatos exitosamente.");
});
console.log("master data journey: passed");

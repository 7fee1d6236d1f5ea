// The demo account the application journeys share (velquor-demo makes it once and prints its
// password again on later runs), its database as the test's MariaDB client shows it, and the
// steps every journey takes in it.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { expectText, w } from "./harness.mjs";

export function demoAccount() {
  const folder = process.env.VQ_TEST_START_FOLDER;
  const out = execFileSync(process.env.VQ_DEMO_PROGRAM, ["--start-folder", folder]).toString();
  const clave = /demo@velquor\.test\s+password: (\S+)/.exec(out)[1];
  // Every user's password, by e-mail.
  const usuarios = Object.fromEntries([...out.matchAll(/(\S+@\S+)\s+password: (\S+)/g)].map((m) => [m[1], m[2]]));
  const database = /\(database ([A-Za-z0-9_]+)/.exec(out)[1];
  // Rows of a statement, as objects (the client prints tab-separated text).
  const sql = (statement) => {
    const text = execFileSync("bash", [join(process.env.VQ_SOURCE_DIR, "scripts", "db.sh"), "sql", join(folder, "db")],
                              { input: `USE \`${database}\`;\n${statement};\n` }).toString().trimEnd();
    if (!text) return [];
    const [head, ...rows] = text.split("\n").map((line) => line.split("\t"));
    return rows.map((cells) => Object.fromEntries(head.map((name, i) => [name, cells[i]])));
  };
  return { clave, database, sql, usuarios };
}

export async function focused(page, name) {
  await page.waitForFunction((n) => document.activeElement?.closest("[data-w]")?.dataset.w === n, name);
}

// Replaces the focused box's text and leaves it with Tab once the server moved the focus there.
export async function typeAndTab(page, name, text) {
  await focused(page, name);
  await page.keyboard.press("Control+A");
  await page.keyboard.type(text);
  await page.keyboard.press("Tab");
}

// Logs in with `bodega` as this browser's default warehouse (a cookie read when the session
// starts) into the first branch the login offers; a user kept to one branch is not asked.
export async function login(page, { clave, correo = "demo@velquor.test", sucursalFija = false }, bodega) {
  await page.context().addCookies([{ name: "vBodega", value: bodega, url: page.url() }]);
  await page.reload();
  await page.locator(w("eCorreo", "TLoginFrame")).waitFor();
  await page.fill(w("eCorreo", "TLoginFrame"), correo);
  await page.fill(w("eClave", "TLoginFrame"), clave);
  await page.click(w("bLogin", "TLoginFrame"));
  if (!sucursalFija) await page.click(w("bSeleccionar", "TSeleccionSucursalForm"));
}

// Opens an entry of a main menu module (kVentas, kInventario, ...).
export async function menu(page, module, entry) {
  await page.click(w(module, "TMainMenuForm"));
  await page.locator(w("pMenu", "TPopupMenuForm")).selectOption({ label: entry });
}

// Logs in as login() does and opens "Crear factura de venta"; returns the invoice's number.
// Without an anonymous customer the editor offers to create one, which the clerk declines.
export async function openNewInvoice(page, demo, bodega) {
  const F = "TFormularioDocumentosForm";
  const anonimo = demo.sql("SELECT COUNT(*) AS n FROM terceros WHERE NumeroIdentificacion = '*'")[0].n !== "0";
  await login(page, demo, bodega);
  await menu(page, "kVentas", "Crear factura de venta");
  await expectText(page, w("labelTitulo", F), "Crear nueva Factura de Venta");
  await page.waitForFunction((s) => document.querySelector(s)?.textContent.trim() !== "", w("labelNumero", F));
  if (!anonimo) {
    await expectText(page, ".vq-message-text",
                     "ERROR: No se encontró clientes con este número de identificación. Desea crear este cliente rápidamente?");
    await page.click('.vq-message [data-answer="no"]');
  }
  return (await page.locator(w("labelNumero", F)).textContent()).trim();
}

// Waits, as long as the page's own time-out allows, for an element to show exactly `text`: a
// busy machine may take longer to answer than expectText's short poll.
export async function awaitText(page, selector, text) {
  try {
    await page.waitForFunction(([s, t]) => document.querySelector(s)?.textContent === t, [selector, text]);
  } catch (e) {
    throw new Error(`${selector}: expected "${text}", found "${await page.locator(selector).textContent()}"\n${e.message}`);
  }
}

// In a real browser: typing and leaving an edit reaches the server, which answers in a
// label or refuses with a message and takes the focus back; an event that cannot reach the
// server is sent again; a Yes/No question runs the callback of the button pressed.
import { expectText, w, withGallery } from "./harness.mjs";

await withGallery(async (page) => {
  await page.fill(w("eNombre"), "Ana");
  await page.keyboard.press("Enter");
  await expectText(page, w("kEco"), "Hola, Ana");
  if ((await page.evaluate(() => document.activeElement?.closest("[data-w]")?.dataset.w)) !== "eCodigo")
    throw new Error("Enter did not move to the next control");

  await page.fill(w("eNombre"), "");
  await page.click(w("eCodigo"));
  await expectText(page, ".vq-message-text", "ERROR: Escriba un nombre.");
  await page.click('.vq-message [data-answer="ok"]');
  await page.waitForFunction(() => document.activeElement?.closest("[data-w]")?.dataset.w === "eNombre");
  await page.fill(w("eNombre"), "Luz");

  // The server cannot be reached once: the browser says so and sends the event again.
  let dropped = false;
  await page.route("**/ui/event", (route) => {
    if (dropped) return route.continue();
    dropped = true;
    return route.abort("connectionreset");
  });
  await page.click(w("bPreguntar"));
  await expectText(page, "#vq-unstable", "Su conexión a internet está inestable...");
  await expectText(page, ".vq-message-text", "CONFIRMACIÓN: ¿Continuar?");
  if (await page.locator("#vq-unstable").isVisible()) throw new Error("the unstable notice stayed");
  await page.click('.vq-message [data-answer="yes"]');
  await expectText(page, w("kEco"), "Respuesta: Sí");
  await page.click(w("bPreguntar"));
  await page.click('.vq-message [data-answer="no"]');
  await expectText(page, w("kEco"), "Respuesta: No");

  // A request too large for the server is refused unread: the browser says so, drops what
  // made it too large and goes on.
  await page.evaluate((selector) => {
    const memo = document.querySelector(`${selector} textarea`) ?? document.querySelector(selector);
    memo.value = "x".repeat(2 * 1024 * 1024);
    memo.dispatchEvent(new Event("input", { bubbles: true }));
  }, w("mNotas"));
  await page.click(w("bPreguntar"));
  await expectText(page, ".vq-message-text", "ERROR: Los datos enviados superan el tamaño máximo permitido y no se tomaron. Revíselos y repita la operación.");
  await page.click('.vq-message [data-answer="ok"]');
  await page.click(w("bPreguntar"));
  await expectText(page, ".vq-message-text", "CONFIRMACIÓN: ¿Continuar?");
  await page.click('.vq-message [data-answer="no"]');

  // The screen's own HTML and its script run in their frame under the page's policy.
  await page.click('[data-form="TGalleryForm"][data-tab="tsMarcos"]');
  await page.frameLocator(w("fHtml")).locator("button").click();
  await expectText(page, w("kEco"), "Saludo: hola");
});
console.log("gallery events: passed");

// In a real browser: a 100,000-row grid shows its first page, pages forward and to the end,
// sorts on a header click and opens the double-clicked row.
import { expectText, w, withGallery } from "./harness.mjs";

const cell = (row, field) => `${w("gDatos")} [data-row="${row}"] [tabulator-field="${field}"]`;

await withGallery(async (page) => {
  await page.locator(cell(0, "Codigo")).waitFor();
  await expectText(page, `${w("gDatos")} .vq-pager-text`, "1 / 2000  (100000)");
  await page.click(`${w("gDatos")} .vq-pager-next`);
  await expectText(page, cell(50, "Codigo"), "51");
  await page.click(`${w("gDatos")} .vq-pager-last`);
  await expectText(page, cell(99950, "Codigo"), "99951");
  await expectText(page, `${w("gDatos")} .vq-pager-text`, "2000 / 2000  (100000)");
  await page.click(`${w("gDatos")} .vq-pager-first`);
  await page.click(`${w("gDatos")} .tabulator-col[tabulator-field="Codigo"] .tabulator-col-title`);
  await page.click(`${w("gDatos")} .tabulator-col[tabulator-field="Codigo"] .tabulator-col-title`);
  // The current row (Código 1) stays current: the grid shows its page, the last one.
  await expectText(page, `${w("gDatos")} .vq-pager-text`, "2000 / 2000  (100000)");
  await expectText(page, cell(99999, "Codigo"), "1");
  await page.click(`${w("gDatos")} .vq-pager-first`);
  await expectText(page, cell(0, "Codigo"), "100000");
  await page.dblclick(cell(2, "Codigo"));
  const name = await page.locator(cell(2, "Nombre")).textContent();
  await expectText(page, w("kEco"), `Abrir: ${name}`);
});
console.log("gallery grid: passed");

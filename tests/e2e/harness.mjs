// Starts the gallery server on a free port and a headless Chromium with a fresh profile;
// both are stopped by close(), also when a check fails.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const require = createRequire(join(process.env.VQ_WEB_DIR, "package.json"));
const { chromium } = require("playwright-core");

function startServer() {
  const server = spawn(process.env.VQ_GALLERY_SERVER, [process.env.VQ_START_FOLDER], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let out = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`gallery server ended with ${code}`)));
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const match = /port (\d+)/.exec(out);
      if (match) resolve({ server, port: Number(match[1]) });
    });
  });
}

export async function withGallery(test) {
  const profile = mkdtempSync(join(tmpdir(), "vq-e2e-"));
  const { server, port } = await startServer();
  let context;
  try {
    context = await chromium.launchPersistentContext(join(profile, "chrome"), {
      executablePath: "/usr/bin/chromium",
      headless: true,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
      env: { ...process.env, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile },
      viewport: { width: 1280, height: 800 },
    });
    const page = context.pages()[0] ?? (await context.newPage());
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.locator('[data-form="TGalleryForm"][data-w="eNombre"]').waitFor();
    await test(page);
    if (errors.length) throw new Error(`errors in the page: ${errors.join("; ")}`);
  } finally {
    await context?.close();
    server.removeAllListeners("exit");
    server.kill("SIGTERM");
    rmSync(profile, { recursive: true, force: true });
  }
}

export const w = (name, form = "TGalleryForm") => `[data-form="${form}"][data-w="${name}"]`;

export async function expectText(page, selector, text) {
  const locator = page.locator(selector);
  for (let i = 0; i < 100; i++) {
    if ((await locator.textContent()) === text) return;
    await page.waitForTimeout(50);
  }
  throw new Error(`${selector}: expected "${text}", found "${await locator.textContent()}"`);
}

// Starts a server program on a free port and a headless Chromium with a fresh profile; both
// are stopped by close(), also when a check fails.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const require = createRequire(join(process.env.VQ_WEB_DIR, "package.json"));
const { chromium } = require("playwright-core");

// Resolves once the program prints its port on the given stream ("port N").
function startServer(program, args, stream) {
  const server = spawn(program, args, {
    stdio: ["ignore", stream === "stdout" ? "pipe" : "inherit", stream === "stderr" ? "pipe" : "inherit"],
  });
  return new Promise((resolve, reject) => {
    let out = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`${program} ended with ${code}`)));
    server[stream].on("data", (chunk) => {
      out += chunk;
      if (stream === "stderr") process.stderr.write(chunk);
      const match = /port (\d+)/.exec(out);
      if (match) resolve({ server, port: Number(match[1]) });
    });
  });
}

async function withBrowser({ program, args, stream, path, ready }, test) {
  const profile = mkdtempSync(join(tmpdir(), "vq-e2e-"));
  const { server, port } = await startServer(program, args, stream);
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
    // Console errors are shown; those of the Content-Security-Policy (in any frame) fail the test.
    page.on("console", (m) => {
      if (m.type() !== "error") return;
      console.error(`console: ${m.text()}`);
      if (/Content Security Policy/i.test(m.text())) errors.push(m.text());
    });
    await page.goto(`http://127.0.0.1:${port}/${path}`);
    await page.locator(ready).waitFor();
    try {
      await test(page);
    } catch (e) {
      const shot = join(tmpdir(), `vq-e2e-failure-${process.pid}.png`);
      await page.screenshot({ path: shot }).then(() => console.error(`screenshot of the failure: ${shot}`), () => {});
      throw e;
    }
    if (errors.length) throw new Error(`errors in the page: ${errors.join("; ")}`);
  } finally {
    await context?.close();
    server.removeAllListeners("exit");
    server.kill("SIGTERM");
    rmSync(profile, { recursive: true, force: true });
  }
}

export const w = (name, form = "TGalleryForm") => `[data-form="${form}"][data-w="${name}"]`;

export function withGallery(test) {
  return withBrowser({ program: process.env.VQ_GALLERY_SERVER, args: [process.env.VQ_START_FOLDER],
                       stream: "stdout", path: "", ready: w("eNombre") }, test);
}

// The application itself on the test database, opened at path (for example "?sonda=consulta").
export function withApp(path, test) {
  return withBrowser({ program: process.env.VQ_APP_SERVER,
                       args: ["--start-folder", process.env.VQ_TEST_START_FOLDER, "--port", "0"],
                       stream: "stderr", path, ready: w("eCorreo", "TLoginFrame") }, test);
}

export async function expectText(page, selector, text) {
  const locator = page.locator(selector);
  for (let i = 0; i < 100; i++) {
    if ((await locator.textContent()) === text) return;
    await page.waitForTimeout(50);
  }
  throw new Error(`${selector}: expected "${text}", found "${await locator.textContent()}"`);
}

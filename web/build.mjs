// Bundles the browser client into one script and one style sheet:
//   node build.mjs OUT_DIR      (OUT_DIR defaults to dist/)
import * as esbuild from "esbuild";

const out = process.argv[2] ?? "dist";
await esbuild.build({
  entryPoints: ["src/main.ts"],
  bundle: true,
  minify: true,
  format: "iife",
  target: ["chrome110", "firefox110", "safari16"],
  outfile: `${out}/app.js`,
  legalComments: "none",
  logLevel: "warning",
});

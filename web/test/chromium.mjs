// What the browser scripts share: the DevTools client, the site served on
// this machine only, and headless Chromium with WebGL on the CPU.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

// puppeteer-core, which scripts/install-deps installs into web/test/node_modules.
export async function loadPuppeteer(tool) {
  try {
    return (await import("puppeteer-core")).default;
  } catch (e) {
    console.error(`${tool}: the DevTools client (puppeteer-core) is not installed; run scripts/install-deps`);
    process.exit(2);
  }
}

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".jpg": "image/jpeg" };

// Serves the site folder at http://127.0.0.1:PORT/; resolves to its origin.
export async function serveSite(site) {
  const root = path.resolve(site);
  const server = http.createServer((req, res) => {
    let file = path.join(root, decodeURIComponent(new URL(req.url, "http://localhost").pathname));
    if (!file.startsWith(root + path.sep) && file !== root) { res.writeHead(403); res.end(); return; }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(body);
    });
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { origin: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Headless Chromium on a fresh profile, removed again by close().
export async function launchChromium(puppeteer, tool, extraArgs = []) {
  const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
  if (!fs.existsSync(chromium)) {
    console.error(`${tool}: no Chromium at ${chromium}; run scripts/install-deps`);
    process.exit(2);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "spanwright-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    protocolTimeout: 30000,
    // WebGL on the CPU: headless Chromium has no GPU here.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", ...extraArgs],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

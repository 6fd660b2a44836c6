// Where the browser build's frames spend their time on one level, for the
// README's side-by-side with the desktop build (which prints the same lines
// with SPANWRIGHT_FRAME_TIMES=1). Not a test: it measures and prints, a
// line every SPANWRIGHT_FRAME_TIMES frames (600 unless set).
//
//   node web/test/frame_times.mjs SITE_DIR WIDTHxHEIGHT@RATIO SECONDS ARGS...
//   e.g. node web/test/frame_times.mjs build-web/site 1024x576@1 25 \
//          --scene game --level 6 --construction 03070610:END --play-after 0.5

import { launchChromium, loadPuppeteer, serveSite } from "./chromium.mjs";

const [site, screen, seconds, ...args] = process.argv.slice(2);
const m = /^(\d+)x(\d+)@([\d.]+)$/.exec(screen || "");
if (!site || !m || !(Number(seconds) > 0)) {
  console.error("usage: node web/test/frame_times.mjs SITE_DIR WIDTHxHEIGHT@RATIO SECONDS ARGS...");
  process.exit(2);
}
const puppeteer = await loadPuppeteer("frame_times");
const server = await serveSite(site);

const chromium = await launchChromium(puppeteer, "frame_times");
try {
  const page = await chromium.browser.newPage();
  page.on("console", (msg) => { if (msg.text().includes("frames:")) console.log(msg.text()); });
  await page.setViewport({ width: Number(m[1]), height: Number(m[2]), deviceScaleFactor: Number(m[3]) });
  const query = new URLSearchParams({ args: args.join(" ") });
  query.set("frame-times", process.env.SPANWRIGHT_FRAME_TIMES || "600");
  await page.goto(`${server.origin}index.html?${query}`);
  await new Promise((ok) => setTimeout(ok, Number(seconds) * 1000));
} finally {
  await chromium.close();
  server.close();
}

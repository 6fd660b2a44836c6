// The browser build on a phone, in headless Chromium driven over the
// DevTools protocol: a fresh player at 844 x 390 CSS pixels and a pixel
// ratio of 3 taps Play, plays tutorial one by touch to its win, reloads the
// page and finds the star kept. Then the phone's own ways: the first touch
// starts the sound, the picture fits a portrait screen, a two-finger pinch
// zooms and the back gesture leaves the level.
//
//   node web/test/phone_test.mjs SITE_DIR [SHOT_DIR]
//
// SHOT_DIR (or SPANWRIGHT_TEST_SHOTS) keeps a picture of every step.

import fs from "node:fs";
import path from "node:path";
import { launchChromium, loadPuppeteer, serveSite } from "./chromium.mjs";
import { decodePng } from "./png.mjs";

const site = process.argv[2];
const shotDir = process.argv[3] || process.env.SPANWRIGHT_TEST_SHOTS || "";
if (!site || !fs.existsSync(path.join(site, "index.html"))) {
  console.error(`phone_test: no game site at "${site}" (make web builds it)`);
  process.exit(2);
}
const puppeteer = await loadPuppeteer("phone_test");
const server = await serveSite(site);
const origin = server.origin;

// ---- Checks ----
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}
function sleep(ms) { return new Promise((ok) => setTimeout(ok, ms)); }
async function waitFor(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > end) { check(false, `${what} (waited ${seconds} s)`); return null; }
    await sleep(150);
  }
}

// ---- Where the game's design area lies on a screen (as the engine fits it) ----
const DESIGN = { w: 1024, h: 576 };
function fitOf(w, h) {
  const scale = Math.min(w / DESIGN.w, h / DESIGN.h);
  return { scale, left: (w - DESIGN.w * scale) / 2, top: (h - DESIGN.h * scale) / 2 };
}
// Level 1 is 20 units wide and opens showing all of them.
const UNIT = DESIGN.w / 20;
const world = (x, y) => ({ x: x * UNIT, y: DESIGN.h - y * UNIT });  // design point, y down

// ---- Pictures ----
class Shot {
  constructor(png, view) {
    Object.assign(this, decodePng(png));
    this.view = view;
    this.ratio = this.width / view.width;
    this.fit = fitOf(this.width, this.height);
  }
  // The colour at a design point (y down).
  at(p) {
    const x = Math.min(this.width - 1, Math.max(0, Math.round(this.fit.left + p.x * this.fit.scale)));
    const y = Math.min(this.height - 1, Math.max(0, Math.round(this.fit.top + p.y * this.fit.scale)));
    const i = (y * this.width + x) * 4;
    return { r: this.rgba[i], g: this.rgba[i + 1], b: this.rgba[i + 2] };
  }
  // Pixels of a design rectangle (y down) that match `ok`, as a share of its pixels.
  share(x0, y0, x1, y1, ok) {
    const f = this.fit;
    const px0 = Math.max(0, Math.floor(f.left + x0 * f.scale)), px1 = Math.min(this.width, Math.ceil(f.left + x1 * f.scale));
    const py0 = Math.max(0, Math.floor(f.top + y0 * f.scale)), py1 = Math.min(this.height, Math.ceil(f.top + y1 * f.scale));
    return this.shareOfPixels(px0, py0, px1, py1, ok);
  }
  shareOfPixels(px0, py0, px1, py1, ok) {
    let n = 0, all = 0;
    // Every other pixel each way: plenty at a pixel ratio of 3.
    for (let y = py0; y < py1; y += 2)
      for (let x = px0; x < px1; x += 2) {
        const i = (y * this.width + x) * 4;
        n += ok({ r: this.rgba[i], g: this.rgba[i + 1], b: this.rgba[i + 2] }) ? 1 : 0;
        all++;
      }
    return all ? n / all : 0;
  }
}
const white = (p) => p.r > 235 && p.g > 235 && p.b > 235;
const skin = (p) => p.r > 240 && Math.abs(p.g - 224) < 14 && Math.abs(p.b - 194) < 14;  // the hand
const green = (p) => p.g > p.r + 40 && p.g > p.b + 20;
const wood = (p) => p.r > p.b + 60 && p.r > 90;
const ground = (p) => p.r > p.g + 15 && p.r > p.b + 40;
const star = (p) => p.r > 230 && p.g > 170 && p.b < 130;
const daySky = (p) => p.b > 200 && p.g > 150 && p.r < 200;  // a level's sky
const nightSky = (p) => p.b < 110 && p.r < 80;             // the carousel's
// Which screen a picture shows, from the sky at its top.
const onCarousel = (s) => s.share(300, 20, 700, 120, nightSky) > 0.5;
const inLevel = (s) => s.share(300, 20, 700, 120, daySky) > 0.5;
// The three stars of level 1 below its name on the carousel.
const carouselStars = (s) => s.share(270, 425, 755, 556, star);
const bar = (p) => Math.abs(p.r - 0x17) < 6 && Math.abs(p.g - 0x26) < 6 && Math.abs(p.b - 0x3a) < 6;

// ---- The browser ----
const chromium = await launchChromium(puppeteer, "phone_test");
const browser = chromium.browser;
const page = await browser.newPage();
// A phone lets a page's sound start only on a touch (the end of a tap, a
// key, a mouse button); headless Chromium lets it start at once, whatever
// its --autoplay-policy says. So the page gets a phone's rule: its sound starts
// suspended and resumes only while the page has the player's activation.
await page.evaluateOnNewDocument(() => {
  const Real = window.AudioContext;
  if (!Real) return;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() {
      if (!navigator.userActivation.isActive)
        return Promise.reject(new DOMException("not started without a touch", "NotAllowedError"));
      return super.resume();
    }
  };
  window.webkitAudioContext = window.AudioContext;
});
const consoleLines = [];
page.on("console", (m) => consoleLines.push(m.text()));
page.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));

const LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
let view = LANDSCAPE;
let step = 0;

function keep(name, png) {
  if (!shotDir) return;
  fs.mkdirSync(shotDir, { recursive: true });
  fs.writeFileSync(path.join(shotDir, `phone-${String(++step).padStart(2, "0")}-${name}.png`), png);
}
async function shot(name) {
  const png = Buffer.from(await page.screenshot({ type: "png", optimizeForSpeed: true }));
  keep(name, png);
  return new Shot(png, view);
}
// Pictures until one shows what `ok` looks for; that one is kept (or the
// last, when none did in time).
async function waitForShot(name, seconds, ok) {
  let png = null, last = null;
  const seen = await waitFor(`${name}: seen on the screen`, seconds, async () => {
    png = Buffer.from(await page.screenshot({ type: "png", optimizeForSpeed: true }));
    last = new Shot(png, view);
    return ok(last);
  });
  if (png) keep(name, png);
  return seen ? last : null;
}
// A design point (y down) in CSS pixels of the page.
function css(p) {
  const f = fitOf(view.width, view.height);
  return { x: f.left + p.x * f.scale, y: f.top + p.y * f.scale };
}
async function tap(p) {
  const c = css(p);
  await page.touchscreen.tap(c.x, c.y);
}
// One finger from a to b, a move each frame or so.
async function drag(a, b, moves = 8) {
  const s = css(a), e = css(b);
  await page.touchscreen.touchStart(s.x, s.y);
  for (let i = 1; i <= moves; ++i) {
    await sleep(20);
    await page.touchscreen.touchMove(s.x + (e.x - s.x) * i / moves, s.y + (e.y - s.y) * i / moves);
  }
  await sleep(20);
  await page.touchscreen.touchEnd();
}
// Two fingers spread apart from `spread0` to `spread1` CSS pixels about a design point.
async function pinch(centre, spread0, spread1, moves = 8) {
  const cdp = await page.createCDPSession();
  const c = css(centre);
  const points = (d) => [{ x: c.x - d / 2, y: c.y, id: 0 }, { x: c.x + d / 2, y: c.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points(spread0) });
  for (let i = 1; i <= moves; ++i) {
    await sleep(20);
    await cdp.send("Input.dispatchTouchEvent",
      { type: "touchMove", touchPoints: points(spread0 + (spread1 - spread0) * i / moves) });
  }
  await sleep(20);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}
async function gameStarted() {
  await waitFor("the game starts", 60, () => page.evaluate(() =>
    typeof Module !== "undefined" && Module.calledRun === true && typeof FS !== "undefined"));
}
// The carousel once its play button has slid into its corner.
const carouselUp = (s) => onCarousel(s) && green(s.at(PLAY));
const savedGame = () => page.evaluate(() => {
  try { return FS.readFile("/save/settings.store", { encoding: "utf8" }); } catch (e) { return ""; }
});
// The saved game as the browser keeps it, read from IndexedDB itself.
const keptGame = () => page.evaluate(() => new Promise((done) => {
  const open = indexedDB.open("/save");
  open.onerror = () => done("");
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); done(""); return; }
    const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get("/save/settings.store");
    get.onsuccess = () => {
      db.close();
      const c = get.result && get.result.contents;
      done(c ? new TextDecoder().decode(c) : "");
    };
    get.onerror = () => { db.close(); done(""); };
  };
}));
const audioState = () => page.evaluate(() =>
  (typeof Module !== "undefined" && Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none");
const canvasSize = () => page.evaluate(() => {
  const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
  return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
});
const won = (store) => store.includes("\ns allLevelData 3");
const PLAY = { x: 1000, y: 551 };  // the play button, in the lower right corner (menu and level)

try {
  await page.setViewport(view);
  await page.goto(origin, { waitUntil: "load" });
  await gameStarted();

  // ---- A fresh player's carousel, at the phone's pixel ratio ----
  const size = await canvasSize();
  check(size.width === 844 * 3 && size.height === 390 * 3 && size.cssWidth === 844 && size.cssHeight === 390,
    `the canvas fills the landscape screen at pixel ratio 3 (${size.width} x ${size.height} pixels, ` +
    `${size.cssWidth} x ${size.cssHeight} CSS)`);
  const menu = await waitForShot("carousel", 30, carouselUp);
  if (!menu) throw new Error("no carousel");
  check(menu.width === 844 * 3, "the page's picture has the phone's pixels");
  check(true, "the game opens on the level carousel");
  check(carouselStars(menu) < 0.02, `no stars under level 1's name yet (${carouselStars(menu).toFixed(3)})`);
  check(menu.shareOfPixels(0, 0, Math.floor(menu.fit.left) - 2, menu.height, bar) > 0.95 &&
        menu.shareOfPixels(Math.ceil(menu.width - menu.fit.left) + 2, 0, menu.width, menu.height, bar) > 0.95,
    "a wider screen than the game's shows navy bars left and right");
  check(!won(await savedGame()), "a fresh player has no star");
  check(await audioState() === "suspended", `no sound before the first touch (audio ${await audioState()})`);

  // The first touch is a short drag over the sky: not a tap, so no mouse
  // press comes with it, and still the sound starts.
  await drag({ x: 480, y: 60 }, { x: 540, y: 60 });
  if (await waitFor("the first touch, a drag, starts the sound", 5, async () => await audioState() === "running"))
    check(true, "the first touch, a drag, starts the sound");

  // ---- Tutorial one, by touch ----
  await tap(PLAY);
  // The truck's try falls; the tutorial asks for a tap (white text at the bottom).
  await waitForShot("tutorial-tap-to-continue", 40, (s) => s.share(340, 476, 684, 576, white) > 0.03);
  await tap({ x: 100, y: 300 });
  // The hand shows the beam a few times; the longer bottom text stays.
  const hand = await waitForShot("tutorial-hand", 10, (s) => s.share(world(9, 10).x, world(9, 10).y,
    world(12, 5).x + 180, world(12, 5).y, skin) > 0.01 || s.share(200, 490, 330, 550, white) > 0.02);
  if (hand) {
    const m = hand.at(world(10.5, 7.5));
    check(!(m.r > m.b + 60), "no beam before the drag");
  }
  await drag(world(9, 9), world(12, 6));
  const built = await waitForShot("beam-drawn", 10, (s) => green(s.at(PLAY)));
  if (built) check(wood(built.at(world(10.5, 7.5))), "the wooden beam lies between the two joints");
  await tap(PLAY);
  await sleep(800);
  await shot("running");
  const wonStore = await waitFor("level 1 won with three stars (the saved game)", 30, async () => won(await savedGame()));
  if (wonStore) {
    await sleep(1500);  // the result panel comes up
    await shot("won");
    check(true, "level 1 won with three stars");
  }
  // Every write reaches IndexedDB without the page being closed.
  await waitFor("the star is kept in IndexedDB", 10, async () => won(await keptGame()));

  // ---- A reload keeps the star ----
  await page.reload({ waitUntil: "load" });
  await gameStarted();
  const after = await savedGame();
  check(won(after), "after a reload the saved game has level 1's three stars");
  check(after.includes("\ns LevelData_1 "), "after a reload the saved game has level 1's construction");
  const carousel = await waitForShot("carousel-after-reload", 30, (s) => carouselUp(s) && carouselStars(s) > 0.15);
  if (!carousel) throw new Error("no carousel with level 1's stars after the reload");
  check(true, `after a reload the carousel shows level 1's stars (${carouselStars(carousel).toFixed(3)} of their area)`);

  // ---- Portrait: the same picture, fitted with bars above and below ----
  view = PORTRAIT;
  await page.setViewport(view);
  const portraitSize = await waitFor("the canvas follows the turn to portrait", 10, async () => {
    const s = await canvasSize();
    return s.width === 390 * 3 && s.height === 844 * 3 ? s : null;
  });
  if (portraitSize) check(true, `portrait canvas ${portraitSize.width} x ${portraitSize.height} pixels`);
  const barsAboveAndBelow = (s) => {
    const band = Math.floor(s.fit.top) - 2;
    return s.height > s.width && s.fit.top > 0 && s.shareOfPixels(0, 0, s.width, band, bar) > 0.95 &&
      s.shareOfPixels(0, s.height - band, s.width, s.height, bar) > 0.95;
  };
  const portrait = await waitForShot("portrait-carousel", 10, (s) => barsAboveAndBelow(s) && carouselUp(s));
  if (portrait) {
    check(true, "a portrait screen shows navy bars above and below the game");
    check(portrait.share(0, 0, DESIGN.w, DESIGN.h, bar) < 0.5, "the game's picture fills the middle");
  }
  // A touch in portrait lands on what it shows: play opens level 1, now without the tutorial.
  await tap(PLAY);
  await waitForShot("portrait-level", 10, (s) => inLevel(s) && green(s.at(PLAY)));

  // ---- Back to landscape: a pinch zooms the level ----
  view = LANDSCAPE;
  await page.setViewport(view);
  await waitFor("the canvas follows the turn back to landscape", 10, async () => (await canvasSize()).width === 844 * 3);
  // The gap between the cliffs, on a row below the road, as a share of the width.
  const gap = (s) => 1 - s.share(0, 400, DESIGN.w, 402, ground);
  const before = await waitForShot("level-before-pinch", 10, (s) => s.width > s.height && inLevel(s));
  if (!before) throw new Error("no level after the turn back to landscape");
  await pinch(world(10.5, 7.5), 60, 180);
  const zoomed = await waitForShot("level-after-pinch", 5, (s) => gap(s) > 1.5 * gap(before));
  if (zoomed)
    check(true, `a two-finger pinch zooms in (the gap ${(100 * gap(before)).toFixed(0)} % of the width, then ` +
      `${(100 * gap(zoomed)).toFixed(0)} %)`);

  // ---- The back gesture leaves the level for the carousel, not the page ----
  const url = page.url();
  await page.evaluate(() => history.back());
  await sleep(300);
  if (check(page.url() === url && await page.evaluate(() => typeof Module !== "undefined" && Module.calledRun === true),
    `after the back gesture the game's page is still open (${page.url()})`)) {
    const back = await waitForShot("back-to-carousel", 10, (s) => onCarousel(s) && similar(s, carousel));
    if (back) check(true, "the back gesture returns to the carousel");
  }
} catch (e) {
  check(false, `the test stopped: ${e.stack || e}`);
} finally {
  if (failures) console.log("the page said:\n  " + consoleLines.slice(-40).join("\n  "));
  await chromium.close();
  server.close();
}

// Two pictures of the same screen: most pixels within a little of each other.
function similar(a, b) {
  if (a.width !== b.width || a.height !== b.height) return false;
  let differ = 0, all = 0;
  for (let i = 0; i < a.rgba.length; i += 4 * 7) {
    const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]),
      Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
    differ += d > 24 ? 1 : 0;
    all++;
  }
  return differ / all < 0.1;
}

console.log(failures ? `phone_test: ${failures} failed` : "phone_test: all passed");
process.exit(failures ? 1 : 0);

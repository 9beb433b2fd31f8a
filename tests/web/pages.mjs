// The web pages as a viewer meets them, in Debian's chromium, headless, with WebGL on SwiftShader:
// the folder of the web archive served by a static server of the test's own on 127.0.0.1 (and
// the browser told to resolve no other host). Each page loads with no console error or warning,
// shows its title and "click to start", plays after the click (frames in the canvas, the sound's
// clock moving), and shows the end screen with exit code 0 when the demo ends by itself or by
// Escape; "play again" starts it anew; fullscreen keeps the picture's aspect; ?dev's transport
// answers its keys, and the space bar held changes the 3D scenes as on the desktop; TURNTABLE's
// ?dev, with sync tracks, tries only the sync editor the address names (&sync=). A data file
// missing from the package gives the demo's own line. The golden moments of KELVADOR
// (tests/golden/moments.h) and of the examples TURNTABLE and LANTERN (their golden/moments.txt;
// LANTERN drawn with shaders on WebGL 2) through ?at= match the references of the desktop's
// golden tests within their tolerance (tests/golden/picture.h), with the options their captures
// use.
//   node tests/web/pages.mjs FOLDER     (NODE_MODULES: where playwright-core is installed; browser.mjs)
import fs from "fs";
import path from "path";
import { launchBrowser, serve } from "./browser.mjs";

const folder = path.resolve(process.argv[2]);
const server = await serve(folder);
const site = server.site;
const browser = await launchBrowser();

let failures = 0;
function check(condition, what) {
  if (!condition) failures++;
  console.log(`${condition ? "ok" : "FAILED"}: ${what}`);
}

// The browser's own notice that SDL's audio uses a ScriptProcessorNode, which it calls
// deprecated: SDL's, not ours, and no fault.
const browserNotice = /^The ScriptProcessorNode is deprecated/;

// The errors and warnings a page gave, each once.
const said = (log) => [...new Set(log.errors)].join(" | ");

// A page and its console's `log`: `lines` what the demo and the browser said, `errors` the errors
// and the warnings.
async function open(address, setUp, viewport = { width: 800, height: 600 }) {
  const page = await browser.newPage({ viewport });
  const log = { lines: [], errors: [] };
  page.on("console", (message) => {
    log.lines.push(message.text());
    if (message.type() === "error" || (message.type() === "warning" && !browserNotice.test(message.text())))
      log.errors.push(message.text());
  });
  page.on("pageerror", (error) => log.errors.push(String(error)));
  if (setUp) await setUp(page);
  await page.goto(site + "/" + address);
  return { page, log };
}

// Which columns of the canvas hold a lit pixel, from a screenshot decoded by the browser itself,
// and how much of it is lit.
async function litPixels(page) {
  const png = (await page.locator("#canvas").screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = "data:image/png;base64," + data;
    await picture.decode();
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    const pixels = context.getImageData(0, 0, picture.width, picture.height).data;
    const columns = new Array(picture.width).fill(false);
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4)
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 48) {
        lit++;
        columns[(i / 4) % picture.width] = true;
      }
    return { fraction: lit / (pixels.length / 4), columns };
  }, png);
}

const litFraction = async (page) => (await litPixels(page)).fraction;

async function waitForEnd(page, seconds) {
  await page.waitForFunction(() => window.demoExitCode !== undefined, null, { timeout: seconds * 1000 });
  return page.evaluate(() => window.demoExitCode);
}

async function playsAfterClick(page, name) {
  check(await page.isVisible("text=click to start"), `${name}: "click to start" on show`);
  await page.click("#start");
  await page.waitForFunction(() => /fps/.test(document.title), null, { timeout: 30000 });
  await page.waitForTimeout(3000);
  check((await litFraction(page)) > 0.02, `${name}: the canvas shows frames after the click`);
  const sound = () => page.evaluate(() => {
    const audio = window.demo.SDL2 && window.demo.SDL2.audioContext;
    return audio ? { state: audio.state, time: audio.currentTime } : null;
  });
  const before = await sound();
  await page.waitForTimeout(1000);
  const after = await sound();
  check(before && after && after.state === "running" && after.time > before.time + 0.5,
    `${name}: the sound's clock moves (${JSON.stringify(before)} then ${JSON.stringify(after)})`);
}

// TURNTABLE's ?dev too: its sync tracks link to no editor unless the address names one, so its
// console stays as clean.
for (const [address, name, title] of [["index.html", "KELVADOR", "KELVADOR"], ["turntable.html", "TURNTABLE", "TURNTABLE"],
  ["lantern.html", "LANTERN", "LANTERN"], ["turntable.html?dev", "TURNTABLE ?dev", "TURNTABLE"]]) {
  const { page, log } = await open(address);
  check(await page.isVisible(`h1:text("${title}")`), `${name}: the title on show`);
  await playsAfterClick(page, name);
  await page.keyboard.press("Escape");
  check((await waitForEnd(page, 10)) === 0, `${name}: Escape ends it with 0`);
  check(await page.isVisible("text=play again"), `${name}: the end screen offers "play again"`);
  check(log.errors.length === 0, `${name}: no console error or warning (${said(log)})`);
  await page.close();
}

{
  // Fullscreen on a screen wider than 4:3: the picture keeps its aspect, centred between black
  // bars, and reaches the edges of its own 4:3 part.
  const { page } = await open("index.html", null, { width: 1200, height: 600 });
  await page.click("#start");
  await page.waitForFunction(() => /fps/.test(document.title), null, { timeout: 30000 });
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById("canvas"));
  await page.waitForTimeout(1000);
  const { columns } = await litPixels(page);
  const first = columns.indexOf(true), last = columns.lastIndexOf(true);
  check(first >= 198 && first < 240 && last <= 1001 && last > 960,
    `KELVADOR fullscreen: the picture lit from column ${first} to ${last} of 1200, its 4:3 part 200 to 999`);
  await page.close();
}

{
  // KELVADOR to its end by itself, then once more.
  const { page, log } = await open("index.html");
  await page.click("#start");
  check((await waitForEnd(page, 90)) === 0, "KELVADOR: ends by itself with 0");
  check(await page.isVisible("text=play again"), "KELVADOR: the end screen after the end");
  await page.evaluate(() => { window.demoExitCode = undefined; });
  await page.click("#again");
  await page.waitForTimeout(3000);
  check(!(await page.isVisible("text=play again")) && (await litFraction(page)) > 0.02, "KELVADOR: plays again");
  await page.keyboard.press("Escape");
  check((await waitForEnd(page, 10)) === 0, "KELVADOR: the second run ends with 0");
  check(log.errors.length === 0, `KELVADOR: no console error or warning in two runs (${said(log)})`);
  await page.close();
}

{
  // ?dev: the developer mode, whose transport answers its keys.
  const { page, log } = await open("index.html?dev");
  await page.click("#start");
  await page.waitForFunction(() => /fps/.test(document.title), null, { timeout: 30000 });
  await page.keyboard.press("p");
  await page.waitForTimeout(500);
  await page.keyboard.press("p");
  await page.waitForTimeout(500);
  check(log.lines.some((line) => line.startsWith("(dev) paused at")) && log.lines.some((line) => line.startsWith("(dev) playing from")),
    "?dev: P pauses and plays on");
  // Paused in the quad grid, the same frame drawn again (a second on and back) with the space
  // bar up, held and up again: held, the grid spreads and tilts; up, the frame is as before.
  await page.keyboard.press("p");
  for (let second = 0; second < 4; second++) await page.keyboard.press("ArrowRight");
  const sameFrame = async () => {
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowLeft");
    await page.waitForTimeout(500);
    return page.locator("#canvas").screenshot();
  };
  const up = await sameFrame();
  await page.keyboard.down(" ");
  const held = await sameFrame();
  await page.keyboard.up(" ");
  const upAgain = await sameFrame();
  check((await litFraction(page)) > 0.02 && !held.equals(up) && upAgain.equals(up),
    "?dev: a paused frame shows, changed while the space bar is held and as before once it is up");
  await page.keyboard.press("Escape");
  check((await waitForEnd(page, 10)) === 0, "?dev: Escape ends it with 0");
  check(log.errors.length === 0, `?dev: no console error or warning (${said(log)})`);
  await page.close();
}

{
  // ?dev&sync=HOST:PORT links TURNTABLE's tracks to that editor, as --sync does; none listens
  // there, so the link says so and tries again.
  const { page, log } = await open("turntable.html?dev&sync=127.0.0.1:1338");
  await page.click("#start");
  await page.waitForFunction(() => /fps/.test(document.title), null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  check(log.lines.some((line) => line.startsWith("(sync) no editor at 127.0.0.1:1338 yet")),
    "TURNTABLE ?dev&sync=: the developer mode tries the editor the address names");
  await page.close();
}

{
  // The package without flyby.jpg: the loader's list of files loses its entry.
  const { page, log } = await open("index.html", (page) =>
    page.route("**/kelvador.js", async (route) => {
      const response = await route.fetch();
      const script = (await response.text()).replace(/\{"filename":"\/data\/flyby\.jpg"[^}]*\},?/, "");
      route.fulfill({ response, body: script });
    }));
  await page.click("#start");
  await page.waitForFunction(() => /fps/.test(document.title), null, { timeout: 30000 });
  check(log.lines.includes("(imlo) sorry, couldnt open data/flyby.jpg!"), "a missing data file's line in the console");
  await page.close();
}

// The comparison of tests/golden/picture.h, in the browser that decodes both pictures: a pixel
// differs when no pixel of the other picture within `neighbourhood` is within `channelTolerance`
// on every channel, looked at both ways; more than `allowedDifferentShare` of them fail.
const pictureRules = fs.readFileSync("tests/golden/picture.h", "utf8");
const rule = (name) => Number(pictureRules.match(new RegExp(`constexpr \\w+ ${name} = ([0-9.]+);`))[1]);
const tolerance = { channel: rule("channelTolerance"), neighbourhood: rule("neighbourhood"), share: rule("allowedDifferentShare") };

async function differentShare(page, referenceFile) {
  const reference = fs.readFileSync(referenceFile).toString("base64");
  return page.evaluate(async ({ reference, tolerance }) => {
    async function pixelsOf(source) {
      const picture = new Image();
      picture.src = source;
      await picture.decode();
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext("2d");
      context.drawImage(picture, 0, 0);
      return { width: picture.width, height: picture.height, data: context.getImageData(0, 0, picture.width, picture.height).data };
    }
    const actual = await pixelsOf(document.getElementById("moment").src);
    const expected = await pixelsOf("data:image/png;base64," + reference);
    if (actual.width !== expected.width || actual.height !== expected.height) return 1;
    const { width, height } = actual, n = tolerance.neighbourhood;
    const matched = (a, b, x, y) => {
      const i = (y * width + x) * 4;
      for (let dy = -n; dy <= n; dy++)
        for (let dx = -n; dx <= n; dx++) {
          const u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= width || v >= height) continue;
          const j = (v * width + u) * 4;
          if (Math.abs(a.data[i] - b.data[j]) <= tolerance.channel && Math.abs(a.data[i + 1] - b.data[j + 1]) <= tolerance.channel &&
              Math.abs(a.data[i + 2] - b.data[j + 2]) <= tolerance.channel) return true;
        }
      return false;
    };
    let different = 0;
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) if (!matched(actual, expected, x, y) || !matched(expected, actual, x, y)) different++;
    return different / (width * height);
  }, { reference, tolerance });
}

const differing = path.join(process.env.DEMO_BUILD_DIR || ".", "web-golden");  // the pictures that differ
// An example's golden moments (examples/NAME/golden/moments.txt): "name frame" lines, captured
// with --fps 10 --size 320x240.
const exampleMoments = (example) =>
  [...fs.readFileSync(`examples/${example}/golden/moments.txt`, "utf8").matchAll(/^([\w-]+) (\d+)$/gm)].map(([, name, frame]) =>
    ({ page: `${example}.html`, options: "&fps=10&size=320x240", frame, reference: `examples/${example}/golden/${name}.png` }));
const goldenMoments = [
  ...[...fs.readFileSync("tests/golden/moments.h", "utf8").matchAll(/\{"([\w-]+)",\s*"plain",\s*(\d+)\}/g)].map(
    ([, name, frame]) => ({ page: "index.html", options: "&fps=10&seed=1", frame, reference: `tests/golden/references/${name}.png` })),
  ...exampleMoments("turntable"),
  ...exampleMoments("lantern"),
];
for (const moment of goldenMoments) {
  const { page, log } = await open(`${moment.page}?at=${Number(moment.frame) / 10}${moment.options}`);
  await page.waitForSelector("#moment", { timeout: 60000 });
  const share = await differentShare(page, moment.reference);
  const matches = share <= tolerance.share && log.errors.length === 0;
  check(matches, `${moment.page} at frame ${moment.frame}: ${(share * 100).toFixed(3)} % of the pixels differ from ${moment.reference}`);
  if (!matches) {
    // The page's picture beside the failures, to look at.
    const png = await page.evaluate(async () => {
      const bytes = new Uint8Array(await (await fetch(document.getElementById("moment").src)).arrayBuffer());
      return btoa(Array.from(bytes, (byte) => String.fromCharCode(byte)).join(""));
    });
    fs.mkdirSync(differing, { recursive: true });
    fs.writeFileSync(path.join(differing, `${path.basename(moment.reference, ".png")}-web.png`), Buffer.from(png, "base64"));
  }
  await page.close();
}

await browser.close();
server.close();
console.log(failures ? `${failures} failed` : "web pages: ok");
process.exit(failures ? 1 : 0);

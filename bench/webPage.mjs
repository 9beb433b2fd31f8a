// KELVADOR's web page in Debian's chromium, headless, with WebGL on SwiftShader, served on the
// loopback: the time from the click to the first frame (the title's first frame rate, which the
// demo system writes in the frame before it is shown) and the frame rate, the median of the rate
// the title shows, read five times a second from 3 s to 27 s after the click. One line a round.
//   node bench/webPage.mjs FOLDER ROUNDS     (NODE_MODULES: where playwright-core is installed)
import fs from "fs";
import http from "http";
import path from "path";
import { createRequire } from "module";

const require = createRequire(path.join(process.env.NODE_MODULES, "/"));
const { chromium } = require("playwright-core");
const folder = path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 3);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const server = http.createServer((request, response) => {
  const file = path.resolve(folder, "." + decodeURIComponent(new URL(request.url, "http://host").pathname));
  if (!file.startsWith(folder + path.sep)) return response.writeHead(403).end();
  fs.readFile(file, (error, body) =>
    error ? response.writeHead(404).end() : response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" }).end(body));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
});
for (let round = 0; round < rounds; round++) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.evaluate(() => {
    document.getElementById("start").addEventListener("click", () => { window.clickedAt = performance.now(); }, { capture: true });
    new MutationObserver(() => {
      if (!window.firstFrameAt && /fps/.test(document.title)) window.firstFrameAt = performance.now();
    }).observe(document.querySelector("title"), { childList: true, characterData: true, subtree: true });
  });
  await page.click("#start");
  await page.waitForFunction(() => window.firstFrameAt, null, { timeout: 60000 });
  const firstFrameMs = await page.evaluate(() => window.firstFrameAt - window.clickedAt);
  await page.waitForTimeout(3000 - firstFrameMs);
  const rates = [];
  for (let i = 0; i < 120; i++) {
    const match = (await page.title()).match(/\[fps: *([0-9.]+)\]/);
    if (match) rates.push(Number(match[1]));
    await page.waitForTimeout(200);
  }
  rates.sort((a, b) => a - b);
  console.log(`web      click to first frame ${(firstFrameMs / 1000).toFixed(2)} s   frame rate ${rates[Math.floor((rates.length - 1) / 2)].toFixed(1)} fps (median)`);
  await page.close();
}
await browser.close();
server.close();

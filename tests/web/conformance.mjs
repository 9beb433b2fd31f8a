// The platform contract in the browser: the conformance program built for the web
// (tests/platform/conformanceTests.cpp) run in its page (conformance.html) in the browser of the
// pages' test (browser.mjs). GoogleTest's output is read from the console and printed; the test
// fails unless the program ends with 0 and GoogleTest said that every test passed.
//   node tests/web/conformance.mjs FOLDER   (the page and the program's .js and .wasm)
import path from "path";
import { launchBrowser, serve } from "./browser.mjs";

const server = await serve(path.resolve(process.argv[2]));
const browser = await launchBrowser();
const page = await browser.newPage();
const lines = [];
page.on("console", (message) => {
  lines.push(message.text());
  console.log(message.text());
});
// A program that aborts never returns from main: its error ends the wait.
const aborted = new Promise((resolve) => page.on("pageerror", (error) => resolve(`page error: ${error}`)));
await page.goto(`${server.site}/conformance.html`);
const ended = page.waitForFunction(() => window.exitCode !== undefined, null, { timeout: 120000 })
  .then(() => page.evaluate(() => window.exitCode));
const code = await Promise.race([ended, aborted]).catch((error) => `no end: ${error.message}`);
await browser.close();
server.close();

const passed = code === 0 && lines.some((line) => /^\[  PASSED  \] \d+ tests?\.$/.test(line)) &&
  !lines.some((line) => line.startsWith("[  FAILED  ]"));
console.log(passed ? "web platform conformance: ok" : `web platform conformance: FAILED (${code})`);
process.exit(passed ? 0 : 1);

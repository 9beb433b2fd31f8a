// The sound formats a production's soundtrack may have (MP3, OGG Vorbis, a tracker module, WAV)
// play in the browser: each file, written into the program's file system, is opened and played by
// the web build's SDL_mixer (soundFormats/soundFormats.cpp, one self-contained script) in the
// browser of the pages' test (browser.mjs), and the mixed output the browser's audio pulls holds
// sound, not silence (more than 1 % of its samples loud, as the desktop releases' check,
// ../support/sounds.sh).
//   node tests/web/soundFormats.mjs PROGRAM.js SOUNDS KIND...   (NODE_MODULES as browser.mjs)
import fs from "fs";
import path from "path";
import { launchBrowser } from "./browser.mjs";

const [program, sounds, ...kinds] = process.argv.slice(2);
const browser = await launchBrowser();
const page = await browser.newPage();
page.on("console", (message) => console.log(`(page) ${message.text()}`));
// The script reads its settings from window.Module when it runs; main runs in the same task as
// this resolve, so it has run once the promise settles.
await page.evaluate(() => {
  window.started = new Promise((resolve) => { window.Module = { onRuntimeInitialized: resolve }; });
});
await page.addScriptTag({ path: program });
await page.evaluate(() => window.started);

let failures = 0;
for (const kind of kinds) {
  const bytes = fs.readFileSync(path.join(sounds, `sound.${kind}`)).toString("base64");
  const result = await page.evaluate(async ([kind, bytes]) => {
    const file = `/sound.${kind}`;
    Module.FS.writeFile(file, Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)));
    if (Module.ccall("soundPlay", "number", ["string"], [file]) !== 0) return { opened: false };
    await new Promise((resolve) => setTimeout(resolve, 1500));
    return { opened: true, loud: Module._soundLoud(), samples: Module._soundSamples() };
  }, [kind, bytes]);
  const plays = result.opened && result.samples > 0 && result.loud > result.samples / 100;
  if (!plays) failures++;
  console.log(`${plays ? "ok" : "FAILED"}: ${kind} ${result.opened ? `played ${result.loud} loud samples of ${result.samples}` : "does not open"}`);
}
await browser.close();
process.exit(failures ? 1 : 0);

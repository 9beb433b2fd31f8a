// Runs a demo page (page.html): the title and "click to start" until the viewer clicks, since a
// browser lets sound start only after a gesture; then a fresh instance of the demo's module on a
// fresh canvas, with the options the address asks for (?dev: the developer mode); when the demo
// ends (Escape, or its end), the end screen with "play again", which starts a new instance.
// The demo's standard output goes to the console's log, its standard error to the console's
// errors.
"use strict";

function startPage(script, factoryName) {
  const args = ["--windowed"];
  if (new URLSearchParams(location.search).has("dev")) args.push("--dev");

  const start = document.getElementById("start");
  const end = document.getElementById("end");
  const fullscreen = document.getElementById("fullscreen");
  const loaded = new Promise((resolve, reject) => {
    const tag = document.createElement("script");
    tag.src = script;
    tag.onload = resolve;
    tag.onerror = () => reject(new Error("cannot load " + script));
    document.head.appendChild(tag);
  });

  // main(argc, argv) of the module, whose promise gives the exit code once the demo has ended.
  function runMain(demo) {
    const argv = [script, ...args];
    const array = demo._malloc(4 * (argv.length + 1));
    argv.forEach((text, i) => demo.setValue(array + 4 * i, demo.allocateUTF8(text), "i32"));
    demo.setValue(array + 4 * argv.length, 0, "i32");
    return demo.ccall("main", "number", ["number", "number"], [argv.length, array], { async: true });
  }

  function finish(demo, code) {
    window.demoExitCode = code;  // for the tests
    // The instance is done with: its sound must not play on beneath the next one.
    if (demo.SDL2 && demo.SDL2.audioContext) demo.SDL2.audioContext.close();
    end.hidden = false;
    fullscreen.hidden = true;
    if (document.fullscreenElement) document.exitFullscreen();
  }

  async function play() {
    start.hidden = end.hidden = true;
    await loaded;
    // Each run its own canvas: the last run's WebGL context keeps state that a new instance
    // would not know of.
    const old = document.getElementById("canvas");
    const canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    canvas.focus();
    const demo = await window[factoryName]({
      canvas,
      print: (text) => console.log(text),
      // emscripten's notes on its own OpenGL emulation are warnings, not the demo's errors.
      printErr: (text) => (/^(WARNING: using emscripten GL|TODO: gl)/.test(text) ? console.warn : console.error)(text),
    });
    window.demo = demo;  // for the tests: the running instance
    fullscreen.hidden = false;
    finish(demo, await runMain(demo));
  }

  start.addEventListener("click", play);
  document.getElementById("again").addEventListener("click", play);
  fullscreen.addEventListener("click", () => document.getElementById("canvas").requestFullscreen());
}

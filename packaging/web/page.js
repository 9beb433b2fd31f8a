// Runs a demo page (page.html): the title and "click to start" until the viewer clicks, since a
// browser lets sound start only after a gesture; then a fresh instance of the demo's module on a
// fresh canvas, with the options the address asks for (?dev: the developer mode; &sync=HOST:PORT
// links it to that sync editor, as --sync does, and without it a page links to none); when the
// demo ends (Escape, or its end), the end screen with "play again", which starts a new instance.
// ?at=SECONDS shows that moment paused instead, as demo-capture --at writes it (with &fps=N and
// &seed=N, &size=WxH as its --fps, --seed and --size), at once and silent.
// The demo's standard output goes to the console's log, its standard error to the console's
// errors.
"use strict";

function startPage(script, factoryName) {
  const query = new URLSearchParams(location.search);
  const moment = query.get("at");
  const args = moment === null ? ["--windowed"] : ["--at", moment, "/moment.png"];
  if (moment === null && query.has("dev")) args.push("--dev");
  if (moment === null && query.has("sync")) args.push("--sync", query.get("sync"));
  for (const option of ["fps", "seed", "size"]) if (moment !== null && query.has(option)) args.push("--" + option, query.get(option));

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

  // The moment's picture in the canvas's place, where the capture left it.
  function showMoment(demo, code) {
    window.demoExitCode = code;  // for the tests
    if (code !== 0) return finish(demo, code);
    const picture = document.createElement("img");
    picture.id = "moment";
    picture.src = URL.createObjectURL(new Blob([demo.FS.readFile("/moment.png")], { type: "image/png" }));
    picture.style.cssText = "width: 100%; height: 100%; object-fit: contain";
    document.getElementById("canvas").replaceWith(picture);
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
      // The page is the display: the capture, finding no X or Wayland display set, would draw
      // nowhere otherwise.
      preRun: [(module) => { module.ENV.SDL_VIDEODRIVER = "emscripten"; }],
      print: (text) => console.log(text),
      // emscripten's notes that its OpenGL emulation is in use come every time, and are no
      // warning; a call the emulation does not do ("TODO: gl...") is a warning, not the demo's
      // error. A still's capture reports its progress there too, as demo-capture does; its
      // failure is its exit code, which ends on the end screen.
      printErr: (text) =>
        (/^WARNING: using emscripten GL/.test(text) ? console.info : /^TODO: gl/.test(text) ? console.warn
          : moment === null ? console.error : console.info)(text),
    });
    window.demo = demo;  // for the tests: the running instance
    fullscreen.hidden = false;
    const code = await runMain(demo);
    (moment === null ? finish : showMoment)(demo, code);
  }

  if (moment !== null) return play();  // a still needs no gesture: it makes no sound
  start.addEventListener("click", play);
  document.getElementById("again").addEventListener("click", play);
  fullscreen.addEventListener("click", () => document.getElementById("canvas").requestFullscreen());
}

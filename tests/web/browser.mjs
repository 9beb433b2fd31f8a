// What the browser tests share: a static server of the test's own for one folder on 127.0.0.1,
// and Debian's chromium, headless, with WebGL on SwiftShader and told to resolve no other host.
// playwright-core drives it, from NODE_MODULES (tests/web/release.sh installs it into the cache).
import fs from "fs";
import http from "http";
import path from "path";
import { createRequire } from "module";

const require = createRequire(path.join(process.env.NODE_MODULES, "/"));
const { chromium } = require("playwright-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// The folder's files at `site`, until `close`.
export async function serve(folder) {
  const server = http.createServer((request, response) => {
    // Only files inside the folder: the path is resolved and checked before it is read.
    const file = path.resolve(folder, "." + decodeURIComponent(new URL(request.url, "http://host").pathname));
    if (!file.startsWith(folder + path.sep)) return response.writeHead(403).end();
    fs.readFile(file, (error, body) => {
      if (error) return response.writeHead(404).end();
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" }).end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { site: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

export const launchBrowser = () =>
  chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
  });
